/*
 * Moves the general settings of a measurement job into an editable page and back. Of turns the
 * short-time voltage thresholds, stored as percent of nominal, into tolerances around 100, and
 * copies titles, texts, memory model and hysteresis. Apply checks the page's values and writes
 * them back to the job only when all checks pass.
 */
#include "job/GeneralPage.h"

#include <cmath>

#include "platform/CodePage.h"

namespace varelo {

namespace {

// Characters, not bytes: the Logger takes each character as one byte of its code page.
constexpr size_t kTitleLength = 20;
constexpr size_t kTextLength = 40;

double OneDecimal(double value) {
    return std::round(value * 10) / 10;
}

double Hundredths(double value) {
    return std::round(value * 100) / 100;
}

}  // namespace

GeneralPage GeneralPage::Of(const CMeasurementJob& job) {
    GeneralPage page;
    page.titles = job.JobTitle;
    page.texts = job.JobText;
    // An upper threshold of 110 gives +10.0, and a lower one of 92.36 gives 7.64, rounded to 7.6.
    page.positiveTolerance = OneDecimal(job.VoltUpperThreshShort - 100.0);
    page.negativeTolerance = OneDecimal(100.0 - job.VoltLowerThreshShort);
    page.eventMemoryModel = uint32_t(job.EventMemModel);
    page.hysteresis = job.EventHysteresis;
    return page;
}

PageCheck GeneralPage::Apply(CMeasurementJob& job) const {
    // Negated comparisons, so that a field that holds no number is refused as well.
    if (!(positiveTolerance >= 1)) return Refusal(753, JobField::PositiveTolerance, {"1.0"});
    if (!(positiveTolerance <= 20)) return Refusal(752, JobField::PositiveTolerance, {"20"});
    if (!(negativeTolerance >= 1)) return Refusal(753, JobField::NegativeTolerance, {"1.0"});
    // The negative tolerance may reach 100, which puts the lower threshold at 0 percent.
    if (!(negativeTolerance <= 100)) return Refusal(751, JobField::NegativeTolerance, {"100"});
    if (!(hysteresis >= 0 && hysteresis <= 4))
        return Refusal(61715, JobField::Hysteresis, {"0", "4"});
    // The checks above run in order and return the first failure, so nothing in the job changes
    // until all of them have passed.
    for (int n = 0; n < kJobLineCount; ++n) {
        job.JobTitle[size_t(n)] = Utf8Prefix(titles[size_t(n)], kTitleLength);
        job.JobText[size_t(n)] = Utf8Prefix(texts[size_t(n)], kTextLength);
    }
    // A tolerance of 7.25 is stored as a threshold of 107.25; rounding to hundredths happens
    // before narrowing to float.
    job.VoltUpperThreshShort = float(Hundredths(100 + positiveTolerance));
    job.VoltLowerThreshShort = float(Hundredths(100 - negativeTolerance));
    // Any model other than 1 is stored as 0.
    job.EventMemModel = eventMemoryModel == 1 ? 1 : 0;
    job.EventHysteresis = Hundredths(hysteresis);
    return {};
}

}  // namespace varelo
