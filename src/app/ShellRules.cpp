/*
 * Small rules around opening and saving measurements and the shell. It covers the folder
 * remembered for the next measurement file, whether a shell request is taken, which window opens
 * first, and the version line of the about box.
 */
#include "app/ShellRules.h"

#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/TextIds.h"

namespace varelo {

namespace {
constexpr const char* kBuildRevision = "3206";
}  // namespace

// Everything before the last slash or backslash, in either style: "C:\data\m.dat" gives "C:\data",
// and a bare name gives an empty string.
std::string FolderOfPath(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

void RememberMeasurementFolder(Settings& settings, std::string_view path) {
    // A stored 1 keeps the chosen folder fixed, so the path's folder is not written over it.
    if (settings.ReadInt(setting::ChangeSavePathMeasurementfile) == 1) return;
    settings.Write(setting::SavePathMeasurementfile, FolderOfPath(path));
}

bool AcceptShellRequest(std::string_view text, bool mainWindowEnabled) {
    return mainWindowEnabled && !text.empty() && text.size() < kShellRequestLimit;
}

// With no intervals, or with L123 labels, the graphical summary opens first; only the ABC case
// with intervals opens the level-time diagram.
FirstWindow FirstWindowAfterOpen(bool hasIntervals, PhaseLabels labels) {
    if (!hasIntervals || labels == PhaseLabels::L123) return FirstWindow::GraphicalSummary;
    return FirstWindow::LevelTimeDiagram;
}

std::string AboutVersionLine(std::string_view productVersion) {
    return Str(tid::kVersion) + ": " + std::string(productVersion) + " Unicode (rev " +
           kBuildRevision + ")";
}

}  // namespace varelo
