/*
 * Edits the job's list of interharmonics. The list is kept as parallel arrays of order, sync flag,
 * measuring principle and text, with NrInterHarm entries in use. An entry is given either as an
 * order relative to the nominal frequency or in hertz; both forms are stored as the order in
 * hundredths. AddInterharmonic appends an entry after checking its range and looking for
 * duplicates. DeleteInterharmonic removes one entry by shifting the rest down, or clears all of
 * them after a question.
 */
#include "job/InterharmonicPage.h"

#include <algorithm>
#include <cmath>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "platform/CodePage.h"

namespace varelo {

namespace {

constexpr double kLowestHertz = 5;
constexpr double kHighestHertz = 2500;
constexpr size_t kTextLength = 30;  // characters

PageCheck Beep() {
    return {0, JobField::InterharmonicList, "", true};
}

}  // namespace

double HertzToOrder(double hertz, int nominalFrequency) {
    const double limited = std::clamp(hertz, kLowestHertz, kHighestHertz);
    // Clamps to 5–2500 Hz, then rounds the order to two decimals. At 50 Hz nominal, 175 Hz gives
    // 3.5, and 2 Hz gives 5 / 50 = 0.1.
    return std::round(limited / nominalFrequency * 100) / 100;
}

double OrderToHertz(double order, int nominalFrequency) {
    // The hertz value is rounded before clamping. Order 3.5 at 60 Hz gives 210 Hz, and order 0.05
    // at 50 Hz gives 2.5, which rounds to 3 and is raised to 5.
    return std::clamp(std::round(order * nominalFrequency), kLowestHertz, kHighestHertz);
}

PageCheck AddInterharmonic(CMeasurementJob& job, const InterharmonicEntry& entry) {
    const int count = job.NrInterHarm;
    if (count >= kInterharmonicCount) return Beep();
    // Any nominal frequency other than 60 is treated as 50.
    const int f0 = job.PowSysNomFreq == 60 ? 60 : 50;
    int16_t order = 0;
    if (entry.relative) {
        const double hundredths = std::round(entry.value * 100);
        const bool at60 = f0 == 60;
        const double low = at60 ? 8 : 10;
        // The bounds are hundredths of an order matching 5 to 2500 Hz: 0.1 to 50.0 at 50 Hz, and
        // 0.08 to 41.67 at 60 Hz.
        const double high = at60 ? 4167 : 5000;
        if (!(hundredths >= low && hundredths <= high))
            return Refusal(1100, JobField::InterharmonicValue,
                           {at60 ? "0.08" : "0.1", at60 ? "41.67" : "50.0"});
        order = int16_t(hundredths);
    } else {
        const double hertz = std::round(entry.value);
        if (!(hertz >= kLowestHertz && hertz <= kHighestHertz))
            return Refusal(826, JobField::InterharmonicValue, {}, true);
        // Hertz become hundredths of an order, so 175 Hz at 50 Hz nominal is stored as 350.
        order = int16_t(std::lround(hertz / f0 * 100));
    }
    // The sync flag records whether the entry was given as an order (1) or in hertz (0).
    const int16_t sync = entry.relative ? 1 : 0;
    // Only the same order, sync flag and principle together count as a duplicate, so 350 given as
    // an order and 175 Hz at 50 Hz can both be listed.
    for (int n = 0; n < count; ++n) {
        const size_t i = size_t(n);
        if (job.HarmOrder[i] == order && job.HarmFreqSync[i] == sync &&
            job.HarmMeasPrinciple[i] == entry.principle)
            return Refusal(883, JobField::InterharmonicValue, {}, true);
    }
    const size_t i = size_t(count);
    job.HarmOrder[i] = order;
    job.HarmFreqSync[i] = sync;
    job.HarmMeasPrinciple[i] = entry.principle;
    job.HarmText[i] = Utf8Prefix(entry.text, kTextLength);
    job.NrInterHarm = int16_t(count + 1);
    return {};
}

PageCheck DeleteInterharmonic(CMeasurementJob& job, int selected, UserInterface& ui) {
    const int count = job.NrInterHarm;
    if (count <= 0) return Beep();
    if (selected >= 0 && selected < count) {
        for (int n = selected; n + 1 < count; ++n) {
            const size_t i = size_t(n);
            job.HarmOrder[i] = job.HarmOrder[i + 1];
            job.HarmFreqSync[i] = job.HarmFreqSync[i + 1];
            job.HarmMeasPrinciple[i] = job.HarmMeasPrinciple[i + 1];
            job.HarmText[i] = job.HarmText[i + 1];
        }
        // The freed last slot is zeroed, so slots beyond NrInterHarm stay empty.
        const size_t last = size_t(count - 1);
        job.HarmOrder[last] = 0;
        job.HarmFreqSync[last] = 0;
        job.HarmMeasPrinciple[last] = 0;
        job.HarmText[last].clear();
        job.NrInterHarm = int16_t(count - 1);
        return {};
    }
    // A selection outside the list asks whether to clear all entries. Any answer but yes leaves
    // the job unchanged, and neither case returns a refusal.
    if (ui.Ask({964, Str(tid::kNoChannelSelectedDeleteAllChannels), MessageIcon::Question, false,
                false}) == Answer::Yes) {
        job.NrInterHarm = 0;
        job.HarmOrder = {};
        job.HarmFreqSync = {};
        job.HarmMeasPrinciple = {};
        job.HarmText = {};
    }
    return {};
}

}  // namespace varelo
