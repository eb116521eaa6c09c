// varelo-cli evaluate: a measurement file opened as the desktop program opens it, its table
// summary, event counts and UNIPEDE DISDIP table.
#include <cstdio>
#include <string>

#include "app/AppOptions.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "cli/Arguments.h"
#include "cli/AuditJson.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/EvaluatedDocument.h"
#include "cli/VerdictArguments.h"
#include "cli/VerdictJson.h"
#include "document/Vamor800Doc.h"
#include "evaluation/DisDipTable.h"
#include "evaluation/SummaryVerdicts.h"
#include "evaluation/TableSummary.h"
#include "measurement/TimeJson.h"
#include "platform/Json.h"

namespace varelo {

namespace {

// The header names the columns; each row then follows the same order. The limit file name is cut
// to 16 characters to fit its column.
void PrintTable(const TableSummary& t) {
    std::printf("%-30s %-9s %-16s", "Parameter", "Unit", t.limitFileName.substr(0, 16).c_str());
    // There are two blocks of columns. Part 0 holds the maxima and part 1 the shares, with one
    // 14-character column for each phase present.
    for (int part = 0; part < 2; ++part) {
        for (int p = 0; p < 3; ++p) {
            if (!t.phases[size_t(p)]) continue;
            std::string head =
                (part == 0 ? "Max " : t.shareHeading + " ") + t.phaseNames[size_t(p)];
            std::printf(" %14s", head.c_str());
        }
    }
    std::printf("\n");
    for (const SummaryRow& row : t.rows) {
        std::printf("%-30s %-9s %-16s", row.label.c_str(), row.unit.c_str(), row.limit.c_str());
        for (int part = 0; part < 2; ++part) {
            // Each row decides separately, for each part, whether its value is one shared by all
            // phases.
            bool merged = part == 0 ? row.mergedMaximum : row.mergedShare;
            for (int p = 0; p < 3; ++p) {
                if (!t.phases[size_t(p)]) continue;
                const size_t cell = row.CellIndex(part, p);
                // A merged value is printed once, under the middle phase. With all three phases
                // present, the row shows blank, value, blank. If phase 1 is absent, every present
                // phase prints its own cell.
                if (merged && p != 1 && t.phases[1]) {
                    std::printf(" %14s", "");
                    continue;
                }
                std::string text = row.cells[cell];
                if (row.marks[cell] != SummaryRow::kNone) text += " !";  // limit reached
                std::printf(" %14s", text.c_str());
            }
        }
        std::printf("\n");
    }
    // The legend explains the "!" mark for both blocks.
    std::printf("(! = %s / %s)\n", t.maximumLegend.c_str(), t.shareLegend.c_str());
}

// Prints counts per event kind for each phase with a total, then the DISDIP table with its corner
// text, column labels, rows and totals.
void PrintEvents(const CVamor800Doc& doc, const CDisDipTable& disdip) {
    const CEventStatistics* events = doc.Evaluation().Events();
    std::printf("\nEvents and interruptions\n");
    for (int kind = 0; kind < 3; ++kind) {
        std::printf("  %-22s", kEventKindNames[kind]);
        int total = 0;
        for (int p = 0; p < 3; ++p) {
            // Without event statistics every count prints as 0, so the section keeps its shape.
            int count = events ? events->Count(p, kind) : 0;
            total += count;
            std::printf(" L%d %4d", p + 1, count);
        }
        std::printf("  total %d\n", total);
    }
    std::printf("\n%s\n%-28s", Str(tid::kDisDipTable).c_str(),
                disdip.CornerText(AppOptions::Instance().PhaseLabeling()).c_str());
    for (int c = 0; c < CDisDipTable::kColumns; ++c) {
        // Each column label has two lines, which are joined with a space into one 11-character
        // column.
        auto [line1, line2] = CDisDipTable::ColumnLabel(c);
        std::printf(" %11s", (line1 + " " + line2).c_str());
    }
    std::printf("\n");
    for (int r = 0; r < CDisDipTable::kRows; ++r) {
        std::printf("%-28s", disdip.RowLabel(r).c_str());
        for (int c = 0; c < CDisDipTable::kColumns; ++c)
            std::printf(" %11d", disdip.Cell(r, c));
        std::printf("\n");
    }
    for (const auto& [label, count] : disdip.Totals())
        std::printf("%s: %d\n", label.c_str(), count);
}

// A value of a criterion as the text output shows it.
std::string ValueText(const CriterionVerdict& c, const CriterionCell& cell) {
    // A missing value prints as "-". A share-within value of 95.5 prints as "95.50 % within", and
    // any other statistic prints as "95.50".
    if (!cell.value) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f%s", *cell.value,
                  c.statistic == Statistic::kShareWithin ? " % within" : "");
    return text;
}

// Per week its verdict and the criteria that failed; the whole period's frequency likewise.
void PrintVerdict(const VerdictDocument& v, const std::array<std::string, 3>& phaseNames) {
    std::printf("\nVerdict by %s: %s\n", RuleSetOf(v.ruleSet).name, OverallVerdictName(v));
    std::vector<const WindowVerdict*> windows;
    for (const WindowVerdict& w : v.weeks)
        windows.push_back(&w);
    // The whole period is appended after the weeks, so i + 1 is the week number for every week,
    // and the whole period is recognised by its flag.
    if (v.wholePeriod) windows.push_back(&*v.wholePeriod);
    for (size_t i = 0; i < windows.size(); ++i) {
        const WindowVerdict& w = *windows[i];
        const std::string name =
            w.wholePeriod ? std::string("Whole period") : "Week " + std::to_string(i + 1);
        std::printf("  %-12s %s - %s  %-12s used %zu of %zu, %zu flagged\n", name.c_str(),
                    w.start.DisplayText().c_str(), w.end.DisplayText().c_str(),
                    VerdictStatusName(w.status), w.used, w.expected, w.flagged);
        for (const CriterionVerdict& c : w.criteria) {
            // Only failed criteria are listed under each window. Passing and other statuses show
            // only in the window's summary line.
            if (c.status != VerdictStatus::kFail) continue;
            std::printf("    fail  %-28s limit %s:", c.label.c_str(), c.limitText.c_str());
            for (const CriterionCell& cell : c.cells) {
                const std::string phase =
                    cell.phase < 0 ? "" : phaseNames[size_t(cell.phase)] + " ";
                std::printf("  %s%s", phase.c_str(), ValueText(c, cell).c_str());
            }
            std::printf("\n");
        }
    }
}

// Builds one JSON object for the whole result and prints it with a single printf. The text
// output's sections are carried over into named keys.
void WriteJson(const CVamor800Doc& doc, const TableSummary& t, const CDisDipTable& disdip,
               const VerdictDocument& verdict) {
    Json j = Json::object();
    j["audit"] = AuditJson(doc);
    j["file"] = doc.FilePath(true);
    j["limitFile"] = doc.LimitFilePath();
    j["period"] = {{"start", TimeJson(doc.Period().start)}, {"end", TimeJson(doc.Period().end)}};
    Json& phases = j["phases"] = Json::array();
    for (int p = 0; p < 3; ++p) {
        // Only the phases the summary shows are listed, in phase order.
        if (t.phases[size_t(p)]) phases.push_back(t.phaseNames[size_t(p)]);
    }
    j["shareHeading"] = t.shareHeading;
    j["rows"] = VerdictRowsJson(SummaryVerdicts(t));
    j["verdict"] = VerdictDocumentJson(verdict, t.phaseNames);
    const CEventStatistics* events = doc.Evaluation().Events();
    Json& counts = j["events"] = Json::object();
    for (int kind = 0; kind < 3; ++kind) {
        Json& perPhase = counts[kEventKindNames[kind]] = Json::array();
        for (int p = 0; p < 3; ++p)
            perPhase.push_back(events ? events->Count(p, kind) : 0);
    }
    Json table = {{"rows", Json::array()}, {"totals", Json::object()}};
    for (int r = 0; r < CDisDipTable::kRows; ++r) {
        Json cells = Json::array();
        for (int c = 0; c < CDisDipTable::kColumns; ++c)
            cells.push_back(disdip.Cell(r, c));
        table["rows"].push_back({{"label", disdip.RowLabel(r)}, {"cells", std::move(cells)}});
    }
    for (const auto& [label, count] : disdip.Totals())
        table["totals"][label] = count;
    j["disdip"] = std::move(table);
    std::printf("%s\n", JsonText(j).c_str());
}

int Evaluate(CliContext& context, Arguments& args) {
    // The flag is read before OpenEvaluatedDocument, which checks the collected argument problems.
    const bool json = args.Flag("json");
    CVamor800Doc doc(context.AppSettings(), context.Ui(), AppOptions::Instance());
    // A usage or read failure from opening is passed on unchanged.
    if (const int status = OpenEvaluatedDocument(context, args, doc); status != kExitOk)
        return status;
    TableSummary summary =
        TableSummary::Build(doc.Evaluated(), AppOptions::Instance().PhaseLabeling());
    VerdictDocument verdict;
    // A judging failure ends the command before any output, so no partial text or JSON is printed.
    if (const int status = JudgeEvaluatedDocument(context, args, doc, verdict); status != kExitOk)
        return status;
    CDisDipTable disdip;
    disdip.Build(doc.Data().events, doc.Data().job, doc.Limits(), 0);
    // With --json the JSON object replaces the text report entirely.
    if (json) {
        WriteJson(doc, summary, disdip, verdict);
        return kExitOk;
    }
    // The text report begins with the file, the evaluation period and the limit file, followed by
    // the table, the events and the verdict.
    std::printf("%s\n%s: %s - %s\n%s: %s\n\n", doc.FilePath(true).c_str(), "Evaluation period",
                doc.Period().start.DisplayText().c_str(), doc.Period().end.DisplayText().c_str(),
                Str(tid::kLimitValueFile).c_str(), doc.LimitFilePath().c_str());
    PrintTable(summary);
    PrintEvents(doc, disdip);
    PrintVerdict(verdict, summary.phaseNames);
    return kExitOk;
}

// The command's options are the limit, period and verdict options, plus --json.
const Command kCommands[] = {
    {"evaluate",
     "evaluate FILE [--limits FILE.GWD|--limit-set NAME] [--from DATE --to DATE] "
     "[--flagged include|exclude] [--min-coverage PERCENT] [--other-frequency] [--json]",
     "evaluate a measurement file against EN50160 limits: the table summary and the verdict per "
     "week by the limit set's rules",
     Evaluate,
     LimitOptions() + PeriodOptions() + VerdictOptionList() + std::vector<Option>{JsonOption()},
     "evaluate week.VXM --limits mine.gwd --json"},
};

}  // namespace

// The span refers to this file's static command array.
std::span<const Command> EvaluateCommands() {
    return kCommands;
}

}  // namespace varelo
