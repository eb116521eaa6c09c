/*
 * Program entry point. It prepares the runtime folder before the Qt application exists, then
 * applies regional settings, names and resources. It passes the arguments to VareloApp::Start,
 * whose result either ends the program at once or starts the event loop.
 */
#include <QApplication>

#include "gui/app/Resources.h"
#include "gui/app/RuntimeFolder.h"
#include "gui/app/VareloApp.h"
#include "platform/RegionalSettings.h"

int main(int argc, char* argv[]) {
    varelo::EnsureRuntimeFolder();
    QApplication app(argc, argv);
    varelo::ApplyRegionalSettings();
    QApplication::setApplicationName("Varelo");
    QApplication::setOrganizationName("Orbant");
    varelo::LoadResources();
    QStringList arguments = QApplication::arguments();
    // The first argument is the program path; Start gets only the arguments that follow it.
    arguments.removeFirst();

    varelo::VareloApp varelo;
    switch (varelo.Start(arguments)) {
        case varelo::VareloApp::StartResult::HandedOver: return 0;
        case varelo::VareloApp::StartResult::Failed: return 1;
        case varelo::VareloApp::StartResult::Running: break;
    }
    return QApplication::exec();
}
