/*
 * Adopts the environment's locale, then restores C number formatting with the point.
 */
#include "platform/RegionalSettings.h"

#include <clocale>

namespace varelo {

void ApplyRegionalSettings() {
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
}

}  // namespace varelo
