/*
 * Holds the command-id lists for the shell's menus, toolbars and export list, and hands them out
 * by window template id and phase-label setting. kSeparator entries mark divider positions inside
 * the lists. A command's menu text comes from the keyed table if listed there, otherwise from the
 * numeric string table, and its tooltip is derived from that text. IsShellCommandEnabled decides
 * enablement from the always-enabled list, the view and export lists, and a per-command switch
 * over CommandState.
 */
#include "app/CommandTable.h"

#include <algorithm>

#include "app/Language.h"
#include "app/StringTable.h"
#include "app/TextKeys.h"

namespace varelo {

namespace {

using namespace cmd;

// The Logger popup for every template except 180, which gets the reduced list below.
const std::vector<int> kLoggerItems = {
    kReadResults,  kReadOldResults, kSeparator,       kSetUpP,     kSetUpA,
    kJobTemplates, kSeparator,      kStopMeasurement, kSetClock,   kSetName,
    kSeparator,    kReset,          kSeparator,       kLoggerInfo, kOnline,
};
// The online level-time diagram reads, keeps templates, stops and informs; nothing else.
const std::vector<int> kOnlineLoggerItems = {
    kReadResults, kReadOldResults,  kSeparator, kJobTemplates,
    kSeparator,   kStopMeasurement, kSeparator, kLoggerInfo,
};
// The Settings popup, shared by both menu bars MenuBarOf builds.
const std::vector<int> kSettingsItems = {
    kGeneralSettings, kLimitEditor, kAoaEditor, kColors, kSeparator, kLanguagesSlot,
};

// Returned by ExportCommands and also checked by IsShellCommandEnabled, so every id here needs an
// open, enabled document.
constexpr int kExports[] = {kExportIntervals, kExportStatistics, kExportEvents,
                            kExportVse,       kSpanishReport,    kExportDatabase,
                            kExportPqdif,     kSeparator,        kDerivedFiles};

// Returned as-is by MainToolBar.
constexpr int kToolBar[] = {
    kMeasurementInfo,
    kOpen,
    kReopen,
    kPrintDirect,
    kSeparator,
    kReadResults,
    kLoggerInfo,
    kOnline,
    kSeparator,
    kStopMeasurement,
    kSeparator,
    kGraphicalSummary,
    kTableSummary,
    kTimeplotManual,
    kTimeplotAoa,
    kVoltageCumulative,
    kCurrentCumulative,
    kDisDip,
    kSeparator,
    kGeneralSettings,
    kAbout,
};

// Each table has two rows: row 0 for L123 labels, row 1 for ABC, chosen by LabelSet; each row
// holds four commands.
constexpr int kDisDipPhases[2][4] = {{33111, 33112, 33113, 33114}, {33166, 33167, 33168, 33169}};
constexpr int kEventListPhases[2][4] = {{33103, 33108, 33109, 33110}, {33170, 33171, 33172, 33174}};
constexpr int kEventKinds[4] = {33104, 33105, 33106, 33107};
// The level-time diagram: periods | zoom | segments | axes and scaling | data.
constexpr int kTimeplotBar[] = {pzd::kMeasurementPeriod,
                                pzd::kDays28,
                                pzd::kDays7,
                                pzd::kDay1,
                                kSeparator,
                                pzd::kEnlarge,
                                pzd::kReduce,
                                pzd::kZoomUndo,
                                kSeparator,
                                pzd::kPreviousSegment,
                                pzd::kNextSegment,
                                kSeparator,
                                pzd::kScalingLeft,
                                pzd::kScalingRight,
                                pzd::kYAxis,
                                kSeparator,
                                pzd::kChannelSelection,
                                pzd::kLimitValue,
                                pzd::kEnergy};
// The online diagram: read-out | zoom | segments | axes and scaling | data.
constexpr int kOnlineTimeplotBar[] = {
    pzd::kStopOnline,       pzd::kAutoscroll, kSeparator,          pzd::kEnlarge,
    pzd::kReduce,           pzd::kZoomUndo,   kSeparator,          pzd::kPreviousSegment,
    pzd::kNextSegment,      pzd::kToEnd,      kSeparator,          pzd::kScalingLeft,
    pzd::kScalingRight,     pzd::kYAxis,      pzd::kExtremeValues, kSeparator,
    pzd::kChannelSelection, pzd::kLimitValue, pzd::kEnergy};

// The value list: the status columns | the print period and start.
constexpr int kValueListBar[] = {kIntervalStatus, kSeparator, kValueListStartAndPeriod};
// The voltage cumulative frequency: scaling | class limits, pages | timeplot of the selection.
constexpr int kCumulativeBar[] = {kCumulativeNominalScaling, kCumulativeLimitScaling,    kSeparator,
                                  kCumulativeClassLimits,    kCumulativeNewPagePerPhase, kSeparator,
                                  kCumulativeTimeplot};

// Maps the label setting to a row of the two-row tables: ABC to 1, anything else to 0.
int LabelSet(PhaseLabels labels) {
    return labels == PhaseLabels::ABC ? 1 : 0;
}

// Commands that are enabled only when the document is open and enabled and the view is built.
constexpr int kViewCommands[] = {
    kGraphicalSummary,  kTableSummary,      kTimeplotManual, kTimeplotAoa,
    kVoltageCumulative, kCurrentCumulative, kDisDip,         kStatisticalValues,
    kMostCritical,      kAllExceedings,     kValueList,      kToleranceCurve,
};

// Commands whose texts are string-table keys rather than numbers.
struct KeyedCommand {
    int id;
    TextKey text;
};
// Searched linearly by CommandTextKey; ids not listed take their text from the numeric string
// table.
constexpr KeyedCommand kKeyedCommands[] = {
    {kToleranceCurve, txt::command_toleranceCurve},
    {kSemiF47Line, txt::command_semiF47Line},
    {kUserGuide, txt::command_userGuide},
    {kExportPqdif, txt::command_exportPqdif},
    {kMeasurementLibrary, txt::command_measurementLibrary},
    {kAddToLibrary, txt::command_addToLibrary},
    {kComplianceReport, txt::command_complianceReport},
};

// Commands with a handler whatever the state.
constexpr int kAlwaysEnabled[] = {
    kNew,
    kOpen,
    kPrinterSetup,
    kAbout,
    kUserGuide,
    kMeasurementLibrary,
    kExit,
    kGeneralSettings,
    kColors,
    kReadResults,
    kReadOldResults,
    kJobTemplates,
    kStopMeasurement,
    kSetClock,
    kSetName,
    kSetUpP,
    kSetUpA,
    kLimitEditor,
    kAoaEditor,
    kChangeTransformer,
    kReset,
};

// A linear search; the lists are short.
bool Contains(std::span<const int> list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Queries Languages() on every call; the id is a language command if any language's menuCommand
// equals it.
bool IsLanguageCommand(int id) {
    const auto languages = Languages();
    return std::any_of(languages.begin(), languages.end(),
                       [id](const Language& l) { return l.menuCommand == id; });
}

}  // namespace

std::vector<MenuPopup> MenuBarOf(int templateId) {
    // The Help popup, shared by both menu bars.
    const std::vector<int> help = {kUserGuide, kSeparator, kAbout};
    // The current cumulative frequency takes the voltage view's menu, so that its own popups
    // (scaling, class limits, timeplot) can be reached.
    if (templateId == 174) {
        // This bar has no Analysis or Window popups, and its File popup has no close, print or
        // export entries.
        return {
            {txt::menu_file,
             {kOpen, kChangeTransformer, kSeparator, kMeasurementLibrary, kSeparator, kPrinterSetup,
              kSeparator, kRecentFilesSlot, kSeparator, kExit}},
            {txt::menu_logger, kLoggerItems},
            {txt::menu_settings, kSettingsItems},
            {txt::menu_help, help},
        };
    }
    // The general bar; only its Logger popup depends on the template.
    return {
        {txt::menu_file,
         {kOpen, kReopen, kCloseDocument, kSeparator, kMeasurementInfo, kSeparator,
          kMeasurementLibrary, kAddToLibrary, kSeparator, kPrint, kPrintDirect, kComplianceReport,
          kPrinterSetup, kSeparator, kExportSlot, kSeparator, kRecentFilesSlot, kSeparator,
          kCloseWindow}},
        {txt::menu_logger, templateId == 180 ? kOnlineLoggerItems : kLoggerItems},
        {txt::menu_analysis,
         {kGraphicalSummary, kTableSummary, kStatisticalValues, kMostCritical, kAllExceedings,
          kSeparator, kTimeplotManual, kTimeplotAoa, kSeparator, kVoltageCumulative,
          kCurrentCumulative, kSeparator, kDisDip, kToleranceCurve}},
        {{}, {kWindowMenusSlot}},
        {txt::menu_settings, kSettingsItems},
        {txt::menu_window,
         {kWindowNew, kWindowCascade, kWindowTile, kWindowArrange, kOpenWindowsSlot}},
        {txt::menu_help, help},
    };
}

std::span<const int> ExportCommands() {
    return kExports;
}
std::span<const int> MainToolBar() {
    return kToolBar;
}

// Template ids not listed get an empty bar.
std::vector<int> WindowToolBar(int templateId, PhaseLabels labels) {
    std::vector<int> bar;
    auto add = [&bar](std::span<const int> ids) { bar.insert(bar.end(), ids.begin(), ids.end()); };
    switch (templateId) {
        case 177:
            // Template 177: the four phase commands for the label setting, a separator, then the
            // event list command.
            add(DisDipPhaseCommands(labels));
            bar.push_back(kSeparator);
            bar.push_back(kEventList);
            break;
        case 181: add(kTimeplotBar); break;
        case 180: add(kOnlineTimeplotBar); break;
        case 179: add(kValueListBar); break;
        case 182: add(kCumulativeBar); break;
        // Template 191 gets a fixed bar rather than one of the tables.
        case 191: bar = {kSemiF47Line, kSeparator, kPrint, kPrintDirect}; break;
        case 178:
            // Template 178: four phase commands, a separator, then the four event kinds.
            add(EventListPhaseCommands(labels));
            bar.push_back(kSeparator);
            add(EventKindCommands());
            break;
        default: break;
    }
    return bar;
}

std::span<const int, 4> DisDipPhaseCommands(PhaseLabels labels) {
    return kDisDipPhases[LabelSet(labels)];
}
std::span<const int, 4> EventListPhaseCommands(PhaseLabels labels) {
    return kEventListPhases[LabelSet(labels)];
}
std::span<const int, 4> EventKindCommands() {
    return kEventKinds;
}

// Returns nullopt when the command has no key, which sends CommandMenuText to the numeric table.
std::optional<TextKey> CommandTextKey(int commandId) {
    for (const KeyedCommand& command : kKeyedCommands) {
        if (command.id == commandId) return command.text;
    }
    return std::nullopt;
}

std::string CommandMenuText(int commandId) {
    // Keyed text comes first; an id found in neither table yields an empty string.
    if (const std::optional<TextKey> key = CommandTextKey(commandId)) return Txt(*key);
    return Strings::Instance().Has(commandId) ? Str(commandId) : std::string();
}

std::string CommandTipText(int commandId) {
    std::string text = CommandMenuText(commandId);
    if (const size_t newline = text.find('\n'); newline != std::string::npos)
        return text.substr(newline + 1);
    std::erase(text, '&');
    while (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

bool IsViewCommand(int commandId) {
    return Contains(kViewCommands, commandId);
}

bool IsShellCommandEnabled(int commandId, const CommandState& state, bool docEnabled,
                           bool viewBuilt) {
    // Checked first, so these ids never depend on the document or view state.
    if (Contains(kAlwaysEnabled, commandId) || IsLanguageCommand(commandId)) return true;
    // Covers nine recent-file ids: kRecentFirst through kRecentFirst + 8; kRecentFirst + 9 falls
    // through to the later checks.
    if (commandId >= kRecentFirst && commandId < kRecentFirst + 9) return true;
    // View commands are tested before exports; both need an open, enabled document, and views also
    // need a built view.
    if (IsViewCommand(commandId)) return state.documentOpen && docEnabled && viewBuilt;
    if (Contains(kExports, commandId)) return state.documentOpen && docEnabled;
    switch (commandId) {
        // Online data and the Logger information need the port the online document holds.
        case kOnline:
        // Enabled with no document open; with one, only while it is enabled.
        case kLoggerInfo: return !state.documentOpen || docEnabled;
        // A document that is open but not online can be reopened; the same rule governs adding to
        // the library below.
        case kReopen: return state.documentOpen && !state.documentOnline;
        case kCloseDocument: return state.documentOpen;
        case kPrint:
        case kPrintDirect:
        // Printing and opening a new window need an active result view.
        case kWindowNew: return state.resultViewActive;
        case kWindowCascade:
        case kWindowTile:
        case kWindowArrange:
        case kCloseWindow: return state.childWindowActive;
        case kComplianceReport:
        case kMeasurementInfo: return state.documentOpen && docEnabled;
        case kAddToLibrary: return state.documentOpen && !state.documentOnline;
        default: return false;  // a feature this program does not have yet
    }
}

}  // namespace varelo
