/*
 * Gives the process its own runtime folder when XDG_RUNTIME_DIR is unset or empty; a set value
 * stays.
 */
#include "gui/app/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace varelo {

void EnsureRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    static QTemporaryDir runtime(QDir::tempPath() + "/varelo-runtime-XXXXXX");
    if (runtime.isValid()) qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
}

}  // namespace varelo
