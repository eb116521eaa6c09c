// varelo-cli statistics and critical: the statistical values and the most critical values of a
// measurement file, as the desktop program's block tables show them.
#include <cstdio>
#include <string>

#include "app/AppOptions.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "cli/Arguments.h"
#include "cli/AuditJson.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "document/Vamor800Doc.h"
#include "evaluation/MostCriticalValues.h"
#include "evaluation/StatisticalValues.h"
#include "measurement/TimeJson.h"
#include "platform/Json.h"

namespace varelo {

namespace {

// Every phase column, in the header and in each row, is printed right-aligned to this width, so
// headers and values line up.
constexpr int kCellWidth = 12;

// The phases a row shows: the present ones, or the middle one alone for a merged row.
std::vector<int> Cells(const BlockReport& r, bool merged) {
    // A merged row has one value for all phases, kept in index 1 of its arrays, so only that cell
    // is listed. Otherwise the present phases are listed in order, e.g. {0, 2} for a system
    // without L2.
    if (merged) return {1};
    std::vector<int> cells;
    for (int p = 0; p < 3; ++p) {
        if (r.presence.Has(p)) cells.push_back(p);
    }
    return cells;
}

// A critical row's value sits in the cell of its phase; a value of an absent phase (the middle
// of a system without L2) in the first.
int CriticalCell(const BlockReport& r, int column) {
    // Example: presence {0, 2} and column 1 gives 0, so the value lands in the first printed cell
    // rather than in a column that is not printed.
    return r.presence.Has(column) ? column : 0;
}

// Marks the text so the text output can show it without colour: framed becomes [x], grey becomes x
// *, and any other mark leaves it unchanged. The legend printed after statistical tables explains
// both.
std::string Marked(const std::string& text, int mark) {
    if (mark == kMarkFramed) return "[" + text + "]";
    if (mark == kMarkGrey) return text + " *";
    return text;
}

// Prints a header line, then for each block its header lines and rows. A statistical table has two
// groups of phase columns, measured then deviation. A critical table has one group plus a duration
// column, and puts the row's time where the limit text goes.
void PrintText(const BlockReport& r) {
    const bool critical = r.kind == BlockReport::Kind::kCritical;
    const std::vector<int> phases = Cells(r, false);
    std::printf("%-32s %-9s %-24s", Str(tid::kParameter).c_str(), Str(tid::kUnit).c_str(),
                critical ? "" : Str(tid::kLimitValue).c_str());
    for (int part = 0; part < (critical ? 1 : 2); ++part) {
        for (int p : phases) {
            std::string head = (part == 0 ? "" : "Dev. ") + r.phaseNames[size_t(p)];
            std::printf(" %*s", kCellWidth, head.c_str());
        }
    }
    std::printf(critical ? " %s\n" : "\n", Str(tid::kDurationColumn).c_str());
    for (const ReportBlock& b : r.blocks) {
        std::printf("\n");
        for (const BlockHeaderLine& h : b.header)
            std::printf("%-32s %-9s %-24s\n", h.label.c_str(), h.unit.c_str(), h.limit.c_str());
        for (const StatisticalRow& row : b.statistical) {
            std::printf("  %-30s %-9s %-24s", row.label.c_str(), row.unit.c_str(),
                        row.limit.c_str());
            for (int part = 0; part < 2; ++part) {
                const auto& texts = part == 0 ? row.measured : row.deviation;
                const auto& marks = part == 0 ? row.measuredMark : row.deviationMark;
                for (int p : phases) {
                    // A merged row prints its one value only in the middle printed column and
                    // blanks elsewhere: with phases {0, 1, 2} that is p = 1, with {0, 2} it is p =
                    // 2.
                    const bool shown = !row.merged || p == phases[phases.size() / 2];
                    // The index of the value: 1 for merged rows, matching Cells, otherwise the
                    // phase itself.
                    const int cell = row.merged ? 1 : p;
                    std::string text =
                        shown ? Marked(texts[size_t(cell)], marks[size_t(cell)]) : "";
                    std::printf(" %*s", kCellWidth, text.c_str());
                }
            }
            std::printf("\n");
        }
        for (const CriticalRow& row : b.critical) {
            std::printf("  %-30s %-9s %-24s", "", row.unit.c_str(), row.time.c_str());
            for (int p : phases) {
                // Each critical row has one value; every other phase column gets an empty string
                // so the duration stays aligned.
                const bool here = p == CriticalCell(r, row.column);
                std::printf(" %*s", kCellWidth, here ? row.value.c_str() : "");
            }
            std::printf(" %s\n", row.duration.c_str());
        }
    }
    if (!critical)
        std::printf("\n[x] = below the required share, x * = outside its band or limit\n");
}

// Gives one {text, mark} object per cell that Cells lists, so a merged row yields a single object
// taken from index 1.
Json CellsJson(const BlockReport& r, bool merged, const std::array<std::string, 3>& texts,
               const std::array<int, 3>& marks) {
    Json cells = Json::array();
    for (int p : Cells(r, merged))
        cells.push_back({{"text", texts[size_t(p)]}, {"mark", marks[size_t(p)]}});
    return cells;
}

// Critical rows go into the same rows array as statistical rows, and a reader tells them apart by
// their keys: statistical rows carry label and merged, critical rows carry time, cells and
// duration.
void WriteJson(const CVamor800Doc& doc, const BlockReport& r) {
    Json phases = Json::array();
    for (int p : Cells(r, false))
        phases.push_back(r.phaseNames[size_t(p)]);
    Json blocks = Json::array();
    for (const ReportBlock& b : r.blocks) {
        Json header = Json::array();
        for (const BlockHeaderLine& h : b.header)
            header.push_back({{"label", h.label}, {"unit", h.unit}, {"limit", h.limit}});
        Json rows = Json::array();
        for (const StatisticalRow& row : b.statistical) {
            rows.push_back(
                {{"label", row.label},
                 {"unit", row.unit},
                 {"limit", row.limit},
                 {"merged", row.merged},
                 {"measured", CellsJson(r, row.merged, row.measured, row.measuredMark)},
                 {"deviation", CellsJson(r, row.merged, row.deviation, row.deviationMark)}});
        }
        for (const CriticalRow& row : b.critical) {
            Json cells = Json::array();
            for (int p : Cells(r, false)) {
                const bool here = p == CriticalCell(r, row.column);
                cells.push_back({{"text", here ? row.value : ""}, {"mark", 0}});
            }
            rows.push_back({{"unit", row.unit},
                            {"time", TimeJson(row.at, TimePrecision::Milliseconds)},
                            {"cells", std::move(cells)},
                            {"duration", row.duration}});
        }
        blocks.push_back({{"header", std::move(header)}, {"rows", std::move(rows)}});
    }
    const Json j = {{"audit", AuditJson(doc)},
                    {"file", doc.FilePath(true)},
                    {"limitFile", doc.LimitFilePath()},
                    {"phases", std::move(phases)},
                    {"blocks", std::move(blocks)}};
    std::printf("%s\n", JsonText(j).c_str());
}

// Options and positional words are all read before the problem check, so every usage error is
// collected; only then is the document opened.
int Report(CliContext& context, Arguments& args, bool critical) {
    const bool json = args.Flag("json");
    auto limits = LimitFileArgument(args);
    auto files = args.Positionals();
    if (files.size() != 1) args.Fail("name one measurement file");
    if (!args.Problems().empty()) return kExitUsage;

    CVamor800Doc doc(context.AppSettings(), context.Ui(), AppOptions::Instance());
    // The limit file override is given before OpenFile so it is already in place while the file is
    // opened.
    if (limits) doc.SetLimitFileOverride(*limits);
    if (!doc.OpenFile(files[0])) return kExitFailed;
    const PhaseLabels labels = AppOptions::Instance().PhaseLabeling();
    // Both builders take the same evaluated data and phase labels; the flag alone decides which
    // table the shared printing code receives.
    const BlockReport report = critical ? MostCriticalValues::Build(doc.Evaluated(), labels)
                                        : StatisticalValues::Build(doc.Evaluated(), labels);
    // The JSON output carries its own file and limit file fields, so the text heading below is
    // printed only for text output.
    if (json) {
        WriteJson(doc, report);
        return kExitOk;
    }
    std::printf("%s\n%s\n%s: %s\n\n", doc.FilePath(true).c_str(),
                Str(critical ? tid::kMostCriticalValues : tid::kStatisticalValues).c_str(),
                Str(tid::kLimitValueFile).c_str(), doc.LimitFilePath().c_str());
    PrintText(report);
    return kExitOk;
}

int Statistics(CliContext& context, Arguments& args) {
    return Report(context, args, false);
}

int Critical(CliContext& context, Arguments& args) {
    return Report(context, args, true);
}

// Both commands share Report and differ only in the flag their handler passes; each takes the
// limit options plus --json.
const Command kCommands[] = {
    {"statistics", "statistics FILE [--limits FILE.GWD|--limit-set NAME] [--json]",
     "the statistical values of a measurement file", Statistics,
     LimitOptions() + std::vector<Option>{JsonOption()}, "statistics week.VXM --json"},
    {"critical", "critical FILE [--limits FILE.GWD|--limit-set NAME] [--json]",
     "the most critical values of a measurement file", Critical,
     LimitOptions() + std::vector<Option>{JsonOption()},
     "critical week.VXM --limits En50160-50Hz.gwd"},
};

}  // namespace

std::span<const Command> ReportCommands() {
    return kCommands;
}

}  // namespace varelo
