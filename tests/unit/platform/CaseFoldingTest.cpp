/*
 * Checks that FoldCase lowers capitals in Latin, Greek and Cyrillic text and leaves other
 * characters and ill-formed bytes untouched. ContainsFolded finds a folded needle in a folded
 * text.
 */
#include "platform/CaseFolding.h"

#include <gtest/gtest.h>

namespace varelo {
namespace {

TEST(CaseFolding, FoldsTheCapitalsOfEveryScriptAndKeepsTheRest) {
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"Überlingen", "überlingen"},
        {"ÅRHUS Øst", "århus øst"},
        {"ΑΘΗΝΑ", "αθηνα"},
        {"МОСКВА", "москва"},
        {"Feeder 4 / North_100%", "feeder 4 / north_100%"},
        {"上海 Ab", "上海 ab"},
        {"bad \xff\xfe bytes", "bad \xff\xfe bytes"},  // no UTF-8: left as it is
        {"cut \xc3", "cut \xc3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FoldCase(c.text), c.folded) << c.text;
    EXPECT_TRUE(ContainsFolded("Überlingen Süd", "SÜD"));
    // Folding removes no accents, so U does not match Ü.
    EXPECT_FALSE(ContainsFolded("Uberlingen", "Über"));
}

}  // namespace
}  // namespace varelo
