// varelo-cli itic: every event of a measurement file, opened as the desktop program opens it,
// judged against the ITI (CBEMA) and SEMI F47 voltage tolerance curves, with the counts.
#include <cstdio>
#include <string>

#include "app/AppOptions.h"
#include "app/StringTable.h"
#include "app/TextKeys.h"
#include "cli/Arguments.h"
#include "cli/AuditJson.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/EvaluatedDocument.h"
#include "document/Vamor800Doc.h"
#include "evaluation/EventListModel.h"
#include "evaluation/ToleranceClassifier.h"
#include "measurement/MeasurementChannel.h"
#include "measurement/TimeJson.h"
#include "platform/Json.h"

namespace varelo {

namespace {

constexpr int kNominalVoltageText = 240;
constexpr int kPhaseText = 243;
// Iteration order of the count tables; WriteJson indexes kRegionKeys by int(region), so that array
// must follow the enum's numeric order, not this one.
constexpr ToleranceRegion kRegions[] = {ToleranceRegion::kInside, ToleranceRegion::kBelow,
                                        ToleranceRegion::kAbove};
// Names of the JSON output, which scripts read; the text output shows the translated ones.
const char* const kRegionKeys[] = {"inside", "below", "above"};
// Indexed by curve number from 0 to kToleranceCurves - 1, so its order must match those curve
// indices.
const char* const kCurveKeys[] = {"iti", "semiF47"};

// An enum value outside the three cases falls through to an empty string rather than a label.
std::string RegionText(ToleranceRegion region) {
    switch (region) {
        case ToleranceRegion::kInside: return Txt(txt::tolerance_region_inside);
        case ToleranceRegion::kBelow: return Txt(txt::tolerance_region_below);
        case ToleranceRegion::kAbove: return Txt(txt::tolerance_region_above);
    }
    return {};
}

// Any curve number other than kCurveSemiF47 is labelled as the ITI curve.
std::string CurveText(int curve) {
    return Txt(curve == kCurveSemiF47 ? txt::tolerance_curve_semiF47 : txt::tolerance_curve_iti);
}

// The phase's name; an event of another phase number shows that number.
std::string PhaseText(int phase) {
    // Phases 1 to 3 map to the zero-based index PhaseLabel takes, e.g. phase 2 becomes
    // PhaseLabel(1, 1, ...), labelled by the user's phase-labeling option.
    if (phase >= 1 && phase <= 3)
        return PhaseLabel(1, phase - 1, AppOptions::Instance().PhaseLabeling());
    return std::to_string(phase);
}

// Prints the file and period heading, one row per classified event with both curves' regions, then
// a count table per curve.
void PrintText(const CVamor800Doc& doc, const ToleranceClassifier& c) {
    std::printf("%s\n%s: %s - %s\n%s: %.2f V\n\n", doc.FilePath(true).c_str(), "Evaluation period",
                doc.Period().start.DisplayText().c_str(), doc.Period().end.DisplayText().c_str(),
                Str(kNominalVoltageText).c_str(), c.NominalVoltage());
    // The column widths here match the row format below, so the headings line up with the event
    // rows.
    std::printf("%-24s %-6s %14s %10s  %-30s %-30s\n", "Start", Str(kPhaseText).c_str(),
                "Duration s", "Voltage %", CurveText(kCurveIti).c_str(),
                CurveText(kCurveSemiF47).c_str());
    for (const ClassifiedEvent& e : c.Events()) {
        std::printf("%-24s %-6s %14.3f %10.2f  %-30s %-30s\n",
                    CEventListModel::StartText(e.start).c_str(), PhaseText(e.phase).c_str(),
                    e.durationSeconds, e.voltagePercent, RegionText(e.regions[kCurveIti]).c_str(),
                    RegionText(e.regions[kCurveSemiF47]).c_str());
    }
    const PhaseLabels labels = AppOptions::Instance().PhaseLabeling();
    // In each count table, phase 0 fills the "all" column and phases 1 to 3 fill the three
    // phase-label columns printed in the header.
    for (int curve = 0; curve < kToleranceCurves; ++curve) {
        std::printf("\n%-30s %6s", CurveText(curve).c_str(), "all");
        for (int p = 0; p < 3; ++p)
            std::printf(" %6s", PhaseLabel(1, p, labels).c_str());
        std::printf("\n");
        for (ToleranceRegion region : kRegions) {
            std::printf("%-30s", RegionText(region).c_str());
            for (int phase = 0; phase <= 3; ++phase)
                std::printf(" %6d", c.Counts().Count(curve, region, phase));
            std::printf("\n");
        }
    }
}

// Writes one JSON object to stdout: the audit block, file, nominal voltage, each event with its
// region per curve, and per-curve counts.
void WriteJson(const CVamor800Doc& doc, const ToleranceClassifier& c) {
    Json j = Json::object();
    j["audit"] = AuditJson(doc);
    j["file"] = doc.FilePath(true);
    j["nominalVoltage"] = c.NominalVoltage();
    Json& events = j["events"] = Json::array();
    for (const ClassifiedEvent& e : c.Events()) {
        // The phase is written as its label text, as in the text output, not as the raw phase
        // number.
        Json event = {{"start", TimeJson(e.start, TimePrecision::Milliseconds)},
                      {"phase", PhaseText(e.phase)},
                      {"durationSeconds", e.durationSeconds},
                      {"voltagePercent", e.voltagePercent},
                      {"swell", e.swell}};
        for (int curve = 0; curve < kToleranceCurves; ++curve)
            event[kCurveKeys[curve]] = kRegionKeys[int(e.regions[size_t(curve)])];
        events.push_back(std::move(event));
    }
    Json counts = Json::object();
    for (int curve = 0; curve < kToleranceCurves; ++curve) {
        Json regions = Json::object();
        for (ToleranceRegion region : kRegions) {
            Json perPhase = Json::array();
            // Four entries per region: index 0 holds the count over all phases, 1 to 3 the single
            // phases.
            for (int phase = 0; phase <= 3; ++phase)
                perPhase.push_back(c.Counts().Count(curve, region, phase));
            regions[kRegionKeys[int(region)]] = std::move(perPhase);
        }
        counts[kCurveKeys[curve]] = std::move(regions);
    }
    j["counts"] = std::move(counts);
    std::printf("%s\n", JsonText(j).c_str());
}

// The document is opened and evaluated by OpenEvaluatedDocument, which takes the limit and period
// options; any non-OK status is returned unchanged.
int Itic(CliContext& context, Arguments& args) {
    const bool json = args.Flag("json");
    CVamor800Doc doc(context.AppSettings(), context.Ui(), AppOptions::Instance());
    if (const int status = OpenEvaluatedDocument(context, args, doc); status != kExitOk)
        return status;
    ToleranceClassifier classifier;
    // Classifies each of the document's events against both curves, using the job for the nominal
    // voltage.
    classifier.Build(doc.Data().events, doc.Data().job);
    // Without a nominal voltage no percentage exists; saying nothing would look like a
    // measurement without events.
    if (!classifier.HasNominal() && !doc.Data().events.empty()) {
        std::fprintf(stderr, "varelo-cli: %s has no nominal voltage to judge its events by\n",
                     doc.FilePath(true).c_str());
        return kExitFailed;
    }
    // A measurement with no events still prints its heading and zero counts, even without a
    // nominal voltage.
    if (json)
        WriteJson(doc, classifier);
    else
        PrintText(doc, classifier);
    return kExitOk;
}

// Each entry gives the command name, usage line, description, handler, accepted options and an
// example.
const Command kCommands[] = {
    {"itic", "itic FILE [--limits FILE.GWD|--limit-set NAME] [--from DATE --to DATE] [--json]",
     "events against the ITI (CBEMA) and SEMI F47 tolerance curves", Itic,
     LimitOptions() + PeriodOptions() + std::vector<Option>{JsonOption()},
     "itic week.VXM --from 2026-03-02 --to 2026-03-03"},
};

}  // namespace

// Hands the command table to the dispatcher; it is a static array, so the span stays valid for the
// program's lifetime.
std::span<const Command> IticCommands() {
    return kCommands;
}

}  // namespace varelo
