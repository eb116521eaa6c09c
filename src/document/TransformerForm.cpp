/*
 * Backs the dialog that corrects the current transformer data of a stored measurement.
 * TransformerForm loads the job's raw hundredths as ampere texts, and Apply parses them back,
 * checks their range and writes them into the job only when every checked field passes.
 * ChangeCurrentTransformer locks the file, reads the whole job through ReadTransformerJob, runs
 * the caller's edit, and then replaces the job section.
 */
#include "document/TransformerForm.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/FileErrorMessage.h"
#include "app/FileFault.h"
#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "measurement/MeasurementFile.h"
#include "platform/FileLock.h"

namespace varelo {

namespace {

constexpr int kPrimaryOutOfRange = 1422;
constexpr int kSecondaryOutOfRange = 1423;
constexpr int kPhaseCaption = 243;
// Raw values are in hundredths, so 10000 is 100 A.
constexpr int32_t kWithoutTransformer = 10000;  // 100.00 A
constexpr int32_t kNeutralClampUnmeasured = 1500;

std::string TwoDecimals(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", 2, value);
    return text;
}

int32_t Stored(double amperes) {
    // Rounds to the nearest hundredth: 0.125 A becomes 12.5 + 0.5, which floors to 13.
    return int32_t(std::floor(amperes * 100 + 0.5));
}

}  // namespace

// The neutral fields are filled even when the neutral group is hidden.
TransformerForm::TransformerForm(const CMeasurementJob& job) : neutralShown_(job.NeutralMeas != 0) {
    phase.inputRange = Amperes(job.PhCurrClampRawVal);
    phase.transformer = job.PhCurrTransformer != 0;
    phase.primary = Amperes(job.PhCurrPrimaryRawVal);
    phase.secondary = Amperes(job.PhCurrSecondaryRawVal);
    neutral.inputRange = Amperes(job.NeutralClampCurrRawVal);
    neutral.transformer = job.NeutralCurrTransformer != 0;
    neutral.primary = Amperes(job.NeutralCurrPrimaryRawVal);
    neutral.secondary = Amperes(job.NeutralCurrSecondaryRawVal);
}

std::string TransformerForm::PhaseCaption(PhaseLabels labels) {
    return Str(kPhaseCaption) + (labels == PhaseLabels::ABC ? " A, B, C" : " L1, L2, L3");
}

std::string TransformerForm::Amperes(long raw) {
    char text[32];
    // %g drops trailing zeros, so raw 150 shows "1.5" and raw 10000 shows "100".
    std::snprintf(text, sizeof text, "%g", double(raw) * 0.01);
    return text;
}

double TransformerForm::Number(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    // Blank or empty text reads as 0, which the range check in Apply then rejects.
    if (begin == std::string::npos) return 0;
    if (text[begin] == '+') ++begin;
    double value = 0;
    // Only a leading number is read and any text after it is ignored, so "12A" reads as 12. A
    // leading '-' is accepted and then fails the range check, and infinities and NaN read as 0.
    const auto [end, error] =
        std::from_chars(text.data() + begin, text.data() + text.size(), value);
    (void)end;
    return error == std::errc() && std::isfinite(value) ? value : 0;
}

std::optional<TransformerForm::Problem> TransformerForm::Apply(CMeasurementJob& job) const {
    // All changes go to a copy that replaces job only at the end, so a returned Problem leaves job
    // as it was.
    CMeasurementJob changed = job;
    // Checks one group's two fields in order and stores them when both are good.
    auto check = [](const Group& group, Field primaryField, Field secondaryField, int32_t& primary,
                    int32_t& secondary) -> std::optional<Problem> {
        const double p = Number(group.primary);
        const double s = Number(group.secondary);
        const std::string low = TwoDecimals(kLowest), high = TwoDecimals(kHighest);
        // Both bounds are inclusive, so 0.01 and 999000 pass while 0 and 999000.01 fail.
        if (!(p >= kLowest && p <= kHighest))
            return Problem{primaryField, kPrimaryOutOfRange, Msg(kPrimaryOutOfRange, {low, high})};
        if (!(s >= kLowest && s <= kHighest))
            return Problem{secondaryField, kSecondaryOutOfRange,
                           Msg(kSecondaryOutOfRange, {low, high})};
        // Stored only after both fields pass; 999000 A becomes 99900000, which fits in an int32_t.
        primary = Stored(p);
        secondary = Stored(s);
        return std::nullopt;
    };

    changed.PhCurrTransformer = phase.transformer ? 1 : 0;
    if (phase.transformer) {
        if (auto problem = check(phase, Field::PhasePrimary, Field::PhaseSecondary,
                                 changed.PhCurrPrimaryRawVal, changed.PhCurrSecondaryRawVal))
            return problem;
    } else {
        changed.PhCurrPrimaryRawVal = kWithoutTransformer;
        changed.PhCurrSecondaryRawVal = kWithoutTransformer;
    }

    // With no neutral group, the neutral values return to their no-transformer defaults and the
    // clamp range is set to kNeutralClampUnmeasured. The neutral check box value in the job is
    // left as it was.
    if (!neutralShown_) {
        changed.NeutralCurrPrimaryRawVal = kWithoutTransformer;
        changed.NeutralCurrSecondaryRawVal = kWithoutTransformer;
        changed.NeutralClampCurrRawVal = kNeutralClampUnmeasured;
    } else {
        changed.NeutralCurrTransformer = neutral.transformer ? 1 : 0;
        if (neutral.transformer) {
            if (auto problem =
                    check(neutral, Field::NeutralPrimary, Field::NeutralSecondary,
                          changed.NeutralCurrPrimaryRawVal, changed.NeutralCurrSecondaryRawVal))
                return problem;
        } else {
            changed.NeutralCurrPrimaryRawVal = kWithoutTransformer;
            changed.NeutralCurrSecondaryRawVal = kWithoutTransformer;
        }
    }
    job = changed;
    return std::nullopt;
}

bool ReadTransformerJob(const std::string& path, CMeasurementJob& job, UserInterface& ui) {
    // Reset first, so on failure the caller holds a default job rather than a partial one.
    job = CMeasurementJob();
    // A file that does not read whole could not take the correction; say so before the person
    // types it in.
    MeasurementData data;
    if (FileFault fault; !ReadMeasurementFile(path, data, &fault)) {
        ShowReadFailure(ui, path, &fault);
        return false;
    }
    job = data.job;
    return true;
}

bool ChangeCurrentTransformer(const std::string& path,
                              const std::function<bool(CMeasurementJob&)>& edit,
                              UserInterface& ui) {
    // Other programs changing the file wait, so that neither change is lost.
    const FileLock lock = FileLock::OnFile(path);
    CMeasurementJob job;
    if (!ReadTransformerJob(path, job, ui)) return false;
    // A false from edit cancels the change before anything is written.
    if (!edit(job)) return false;
    return ReplaceJob(path, job, ui);
}

}  // namespace varelo
