// varelo-cli compare: the table summaries of two measurements side by side, before and after a
// mitigation or of two sites, with the differences, and the criteria whose verdict by the limit
// set's rules changed.
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "cli/Arguments.h"
#include "cli/AuditJson.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/VerdictArguments.h"
#include "cli/VerdictJson.h"
#include "document/Vamor800Doc.h"
#include "evaluation/EvaluationResult.h"
#include "evaluation/EventStatistics.h"
#include "evaluation/SummaryComparison.h"
#include "evaluation/VerdictOutcomes.h"
#include "measurement/TimeJson.h"
#include "platform/Json.h"

namespace varelo {

namespace {

// Returns empty when there is no difference. Otherwise it uses the cell's own decimals: 0.25 at 2
// decimals gives "+0.25", -1.5 at 1 decimal gives "-1.5", and 0 at 2 decimals gives "0.00".
std::string DifferenceText(const ComparedCell& cell) {
    if (!cell.difference) return "";
    char text[64];
    // No sign on a zero: nothing changed.
    std::snprintf(text, sizeof text, *cell.difference == 0 ? "%.*f" : "%+.*f", cell.decimals,
                  *cell.difference);
    return text;
}

// The " !" here is the mark that the legend printed after the table explains.
std::string Marked(const std::string& text, bool reached) {
    return reached ? text + " !" : text;
}

// Part 0 prints the maximum cells under "Max", and part 1 prints the share cells under
// c.shareHeading. A cell is skipped when it is missing or when both of its texts are empty.
void PrintCells(const ComparedRow& row, const SummaryComparison& c, int part) {
    const auto& cells = part == 0 ? row.maximum : row.share;
    const bool merged = part == 0 ? row.mergedMaximum : row.mergedShare;
    for (int p = 0; p < 3; ++p) {
        const auto& cell = cells[size_t(p)];
        if (!cell || (cell->first.empty() && cell->second.empty())) continue;
        // A merged row shows one cell, the middle phase's, with no phase name in its heading. This
        // filter applies only when that phase is present in c.phases.
        if (merged && p != 1 && c.phases[1]) continue;
        const std::string head =
            (part == 0 ? "Max" : c.shareHeading) + (merged ? "" : " " + c.phaseNames[size_t(p)]);
        // The columns are 18 characters for the heading, 14 each for A and B and 12 for B - A. The
        // tail is added when the cell's MarkChanged() holds.
        std::printf("  %-18s %14s %14s %12s%s\n", head.c_str(),
                    Marked(cell->first, cell->firstReached).c_str(),
                    Marked(cell->second, cell->secondReached).c_str(),
                    DifferenceText(*cell).c_str(), cell->MarkChanged() ? "  mark changed" : "");
    }
}

// Prints both overall verdicts, then one line per changed criterion with its verdict in A and in
// B, then the number of changes. Zero changes still prints the count line.
void PrintChanges(const VerdictDocument& a, const VerdictDocument& b,
                  const std::vector<VerdictChange>& changes) {
    std::printf("\nVerdict: A %s, B %s\n", OverallVerdictName(a), OverallVerdictName(b));
    for (const VerdictChange& change : changes)
        std::printf("  %-34s %-14s -> %s\n", change.label.c_str(), VerdictStatusName(change.first),
                    VerdictStatusName(change.second));
    std::printf("%zu verdict(s) changed\n", changes.size());
}

// Prints both file paths, then each row's label with its unit and limit. After each label come the
// maximum cells and then the share cells.
void PrintComparison(const CVamor800Doc& a, const CVamor800Doc& b, const SummaryComparison& c) {
    std::printf("A: %s\nB: %s\n\n", a.FilePath(true).c_str(), b.FilePath(true).c_str());
    std::printf("  %-18s %14s %14s %12s\n", "", "A", "B", "B - A");
    for (const ComparedRow& row : c.rows) {
        // The limit is shown once when both sides agree, and as "A / B" otherwise. A unit "V" with
        // limits "253" and "253" gives "  (V; limit 253)". No unit with limits "10" and "12" gives
        // "  (limit 10 / 12)".
        const std::string limit = row.firstLimit == row.secondLimit
                                      ? row.firstLimit
                                      : row.firstLimit + " / " + row.secondLimit;
        std::string about = row.unit;
        // Trailing spaces are cut off. A limit that is empty or only spaces adds nothing.
        if (const size_t end = limit.find_last_not_of(' '); end != std::string::npos)
            about += (about.empty() ? "limit " : "; limit ") + limit.substr(0, end + 1);
        if (!about.empty()) about = "  (" + about + ")";
        std::printf("%s%s\n", row.label.c_str(), about.c_str());
        for (int part = 0; part < 2; ++part)
            PrintCells(row, c, part);
    }
    std::printf("(! = limit value reached, as the table summary marks it)\n");
}

Json SideJson(const CVamor800Doc& doc) {
    return {
        {"file", doc.FilePath(true)},
        {"audit", AuditJson(doc)},
        {"period", {{"start", TimeJson(doc.Period().start)}, {"end", TimeJson(doc.Period().end)}}}};
}

// Lists only the phases marked in c.phases, and it dereferences the cell of each one. Each phase
// marked there must have a cell in this array. A missing difference becomes JSON null.
Json CellsJson(const std::array<std::optional<ComparedCell>, 3>& cells,
               const SummaryComparison& c) {
    Json out = Json::array();
    for (size_t p = 0; p < 3; ++p) {
        if (!c.phases[p]) continue;
        const ComparedCell& cell = *cells[p];
        out.push_back({{"phase", c.phaseNames[p]},
                       {"a", {{"value", cell.first}, {"limitReached", cell.firstReached}}},
                       {"b", {{"value", cell.second}, {"limitReached", cell.secondReached}}},
                       {"difference", cell.difference ? Json(*cell.difference) : Json()},
                       {"markChanged", cell.MarkChanged()}});
    }
    return out;
}

// Gives three event kinds times three phases. A side with no event statistics counts 0 everywhere.
// The difference is B minus A, so A 4 and B 1 give -3.
Json EventsJson(const CVamor800Doc& a, const CVamor800Doc& b) {
    const CEventStatistics* ea = a.Evaluation().Events();
    const CEventStatistics* eb = b.Evaluation().Events();
    Json out = Json::object();
    for (int kind = 0; kind < 3; ++kind) {
        Json counts = {{"a", Json::array()}, {"b", Json::array()}, {"difference", Json::array()}};
        for (int p = 0; p < 3; ++p) {
            const int x = ea ? ea->Count(p, kind) : 0, y = eb ? eb->Count(p, kind) : 0;
            counts["a"].push_back(x);
            counts["b"].push_back(y);
            counts["difference"].push_back(y - x);
        }
        out[kEventKindNames[kind]] = std::move(counts);
    }
    return out;
}

Json ChangesJson(const VerdictDocument& a, const VerdictDocument& b,
                 const std::vector<VerdictChange>& changes) {
    Json list = Json::array();
    for (const VerdictChange& change : changes)
        list.push_back({{"key", change.key},
                        {"label", change.label},
                        {"a", VerdictStatusName(change.first)},
                        {"b", VerdictStatusName(change.second)}});
    return {{"a", OverallVerdictName(a)}, {"b", OverallVerdictName(b)}, {"changes", list}};
}

// Writes the whole result as one JSON document on stdout, in place of the text tables.
// "verdictsChanged" gives the number of changed criteria, and "differs" comes from the comparison
// itself.
void WriteJson(const CVamor800Doc& a, const CVamor800Doc& b, const SummaryComparison& c,
               const std::array<VerdictDocument, 2>& verdicts,
               const std::vector<VerdictChange>& changes) {
    Json j = {{"a", SideJson(a)}, {"b", SideJson(b)}, {"shareHeading", c.shareHeading}};
    Json& rows = j["rows"] = Json::array();
    for (const ComparedRow& row : c.rows) {
        rows.push_back({{"label", row.label},
                        {"unit", row.unit},
                        {"limit", {{"a", row.firstLimit}, {"b", row.secondLimit}}},
                        {"header", row.header},
                        {"maximum", CellsJson(row.maximum, c)},
                        {"share", CellsJson(row.share, c)}});
    }
    j["events"] = EventsJson(a, b);
    j["verdict"] = ChangesJson(verdicts[0], verdicts[1], changes);
    j["verdictsChanged"] = changes.size();
    j["differs"] = c.Differs();
    std::printf("%s\n", JsonText(j).c_str());
}

// Reads all options and checks for exactly two files before anything is opened. Any usage problem
// returns 2 at once, with no file read.
int Compare(CliContext& context, Arguments& args) {
    const bool json = args.Flag("json");
    const auto limits = LimitFileArgument(args);
    const std::vector<std::string> files = args.Positionals();
    if (files.size() != 2) args.Fail("name two measurement files");
    if (!args.Problems().empty()) return kExitUsage;
    std::vector<CVamor800Doc> docs;
    // With room for two reserved, emplace_back never reallocates. The reference doc and the first
    // document therefore keep their addresses while the second is added.
    docs.reserve(files.size());  // an open document stays where it was opened
    for (const std::string& file : files) {
        CVamor800Doc& doc =
            docs.emplace_back(context.AppSettings(), context.Ui(), AppOptions::Instance());
        // The override is set before the file is opened. A document that fails to open returns 1
        // right away, and the second file is then not tried.
        if (limits) doc.SetLimitFileOverride(*limits);
        if (!doc.OpenFile(file)) return kExitFailed;
    }
    std::array<VerdictDocument, 2> verdicts;
    for (size_t i = 0; i < docs.size(); ++i) {
        // Judges the documents in order and returns the first status that is not kExitOk. When A
        // fails, B is never judged.
        if (const int status = JudgeEvaluatedDocument(context, args, docs[i], verdicts[i]);
            status != kExitOk)
            return status;
    }
    const std::vector<VerdictChange> changes = VerdictChanges(verdicts[0], verdicts[1]);
    const PhaseLabels labels = AppOptions::Instance().PhaseLabeling();
    // Both table summaries are built with the same phase labeling, so their rows and phase names
    // line up when SummaryComparison pairs them.
    const SummaryComparison comparison =
        SummaryComparison::Build(TableSummary::Build(docs[0].Evaluated(), labels),
                                 TableSummary::Build(docs[1].Evaluated(), labels));
    if (json) {
        WriteJson(docs[0], docs[1], comparison, verdicts, changes);
    } else {
        PrintComparison(docs[0], docs[1], comparison);
        PrintChanges(verdicts[0], verdicts[1], changes);
    }
    return kExitOk;
}

// The option list is put together with operator+: the limit options, then the verdict options,
// then --json. The parser, help, manual page and completion all read this one entry.
const Command kCommands[] = {
    {"compare",
     "compare A.VXM B.VXM [--limits FILE.GWD|--limit-set NAME] [--flagged include|exclude] "
     "[--min-coverage PERCENT] [--other-frequency] [--json]",
     "the table summaries of two measurements side by side, their differences, and the criteria "
     "whose verdict by the limit set's rules changed",
     Compare, LimitOptions() + VerdictOptionList() + std::vector<Option>{JsonOption()},
     "compare before.VXM after.VXM --json"},
};

}  // namespace

std::span<const Command> CompareCommands() {
    return kCommands;
}

}  // namespace varelo
