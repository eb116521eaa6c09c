/*
 * Connects the settings and an open document to the verdict engine: the coverage setting tunes the
 * options, and the document supplies its data, limits, period and rule set.
 */
#include "document/DocumentVerdict.h"

#include "document/Vamor800Doc.h"

namespace varelo {

VerdictOptions SettingsVerdictOptions(Settings& settings) {
    VerdictOptions options;
    const int share = settings.ReadInt(setting::VerdictMinimumCoverage);
    // Any other value keeps the default coverage.
    if (share >= 1 && share <= 100) options.minimumCoverage = share;
    return options;
}

VerdictDocument JudgeDocument(const CVamor800Doc& doc, const VerdictOptions& options) {
    const MeasurementData& data = doc.Data();
    return JudgeMeasurement({data.intervals, data.statistics, data.events, data.job, doc.Limits(),
                             data.intervals.Scaling(), doc.Period(),
                             RuleSetForLimits(doc.LimitFilePath(), doc.Limits()), options});
}

}  // namespace varelo
