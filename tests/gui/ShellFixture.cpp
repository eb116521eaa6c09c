/*
 * Sets up each GUI test so that it runs without blocking and leaves nothing behind. It copies the
 * language strings and the default limit file into the test's own data folder and resets the
 * shared options. It then installs a ModalRunner hook that records each modal dialog and answers
 * it in place of the user. Start builds a fresh program and counts its restart requests instead of
 * restarting. TearDown destroys the program before it removes the hook, so any dialog shown while
 * the program closes is still answered.
 */
#include "ShellFixture.h"

#include <QApplication>
#include <filesystem>

#include "gui/dialogs/EvaluationPeriodDialog.h"
#include "gui/main/StartupScreen.h"

namespace varelo::test {

namespace {
// Data folder of the build, one level above the binary directory; SetUp copies its files into each
// test's data folder.
const std::string kBuildData = std::string(VARELO_BIN_DIR) + "/../share/varelo";
}  // namespace

void ShellTest::SetUp() {
    namespace fs = std::filesystem;
    // std::filesystem::copy_file throws when it cannot copy, so a build without these files fails
    // in SetUp.
    fs::copy_file(kBuildData + "/VareloENG.lng", data.File("VareloENG.lng"));
    fs::copy_file(kBuildData + "/En50160-50Hz.gwd", data.File("En50160-50Hz.gwd"));
    // The options are a singleton, so a setting changed by an earlier test would otherwise carry
    // over.
    AppOptions::Instance().Reset();
    ModalRunner::SetHook([this](QDialog& dialog) {
        dialogs.push_back(dialog.metaObject()->className());
        if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
            messages.push_back(box->text().toStdString());
            // A message box is answered by its recorded text; without answerBox it gets
            // QMessageBox::Ok.
            return answerBox ? answerBox(messages.back()) : int(QMessageBox::Ok);
        }
        if (respond) return respond(dialog);
        // Without respond, only the evaluation period dialog is accepted, so a measurement can
        // still open while the start menu, the file dialog and the channel choice are all
        // rejected.
        return qobject_cast<EvaluationPeriodDialog*>(&dialog) ? int(QDialog::Accepted)
                                                              : int(QDialog::Rejected);
    });
}

void ShellTest::TearDown() {
    app.reset();
    ModalRunner::SetHook({});
    // Clears the string module the program loaded, so the next test loads its own.
    Strings::Instance().ClearModule();
    AppOptions::Instance().Reset();
}

VareloApp::StartResult ShellTest::Start(const QStringList& arguments) {
    app = std::make_unique<VareloApp>();
    app->SetRestart([this] { ++restarts; });
    return app->Start(arguments);
}

void ShellTest::CloseStartupScreen() {
    app->Startup()->Finish();
    // Finish only closes the screen; the work that waited for it runs once events are processed.
    QApplication::processEvents();
}

std::string ShellTest::Measurement(const std::string& name, int intervals) {
    const std::string path = files.File(name);
    const auto result =
        RunProgram(std::string(VARELO_BIN_DIR) + "/logger-sim generate --function A --intervals " +
                   std::to_string(intervals) + " --output " + ShellQuote(path));
    // EXPECT rather than ASSERT: the path is returned even when generation fails, and the
    // simulator's output is printed with the failure.
    EXPECT_EQ(result.status, 0) << result.output;
    return path;
}

bool ShellTest::Saw(const std::string& dialogClass) const {
    // True if the class was shown at any time since dialogs was last cleared.
    return std::find(dialogs.begin(), dialogs.end(), dialogClass) != dialogs.end();
}

}  // namespace varelo::test
