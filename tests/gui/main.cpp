#include <gtest/gtest.h>
#include <QApplication>

#include "gui/app/RuntimeFolder.h"
#include "platform/RegionalSettings.h"

// The GUI tests run without a display unless a platform is chosen explicitly.
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    varelo::EnsureRuntimeFolder();
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    varelo::ApplyRegionalSettings();  // as the programs do
    return RUN_ALL_TESTS();
}
