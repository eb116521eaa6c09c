/*
 * Backs a dialog that picks measurement channels for a timeplot or an export. The constructor
 * builds the offered quantities, reads the per-phase switches from settings and loads chosen
 * channels from the stored selection or from the current curves. The offered quantities are the
 * plain list order followed by harmonics and interharmonics, keeping only available ones.
 * ChannelsOf expands a quantity into its channels for each switched-on phase plus its neutral
 * counterpart. Add, AddAll and Remove edit chosen_ up to Maximum() and track the offered and
 * chosen selections. In the timeplot layout, Accept may first ask about the zoom history, then
 * writes the switches and the chosen list back to settings.
 */
#include "timeplot/ChannelSelection.h"

#include <algorithm>

#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "measurement/MeasurementChannel.h"
#include "measurement/MeasurementJob.h"

namespace varelo {

namespace {

// Message ids of the zoom-history question and of the count text.
constexpr int kZoomQuestion = 373;
constexpr int kCountText = 1171;

// The plain quantities in the order of the list; harmonics and signalling follow.
constexpr int kPlainOrder[] = {
    11, 13, 91, 12, 90, 95, 20,  102, 22, 21, 17,  18, 1,  110, 111, 112, 2,
    31, 32, 92, 93, 94, 38, 40,  39,  33, 37, 109, 67, 68, 66,  73,  74,  72,
    70, 71, 69, 76, 77, 75, 103, 105, 79, 80, 78,  82, 83, 81,  104, 106, 61,
    62, 60, 64, 65, 63, 97, 96,  100, 99, 84, 85,  86, 87, 107, 108, 88,  89,
};
// The highest voltage harmonic quantity offered when the measuring function is not kMeasFuncA.
constexpr int kHighestOrderOfFunctionP = 340;

// Quantities missing from the catalogue count as not single.
bool IsSingle(int quantity) {
    const QuantityRow* row = FindQuantity(quantity);
    return row && row->single;
}

// Both current harmonics and current interharmonics have a neutral channel, built with ChannelIdOf
// and kNeutral.
bool IsCurrentHarmonic(int q) {
    return (q >= kCurrentHarmonicFirst && q <= kCurrentHarmonicLast) ||
           (q >= kCurrentInterharmonicFirst && q <= kCurrentInterharmonicLast);
}

// The phase currents 31 .. 40 have the single neutral quantities 41 .. 50 as counterparts.
constexpr int kFirstPhaseCurrent = 31, kLastPhaseCurrent = 40, kNeutralOffset = 10;

// The channel that measures a phase quantity on the neutral conductor; 0 for none.
int NeutralCounterpart(int q) {
    // For example, phase current 35 measures on the neutral as 45.
    if (q >= kFirstPhaseCurrent && q <= kLastPhaseCurrent) return q + kNeutralOffset;
    if (IsCurrentHarmonic(q)) return ChannelIdOf(ChannelSelection::kNeutral, q);
    return 0;
}

// The base quantity of the list whose ">" adds a channel's quantity: a single neutral
// quantity comes with its phase current, which is the one offered.
int BaseQuantityOf(int q) {
    // For example, 45 gives 35, the phase current that is offered. 20 gives 10, which is outside
    // 31 .. 40, so 20 is kept.
    const int phase = q - kNeutralOffset;
    return phase >= kFirstPhaseCurrent && phase <= kLastPhaseCurrent ? phase : q;
}

bool ChannelAvailable(int channelId, const AvailabilityContext& availability) {
    // A channel counts only if its id sets up and it is available in the context.
    CMeasurementChannel channel;
    return channel.SetupChannel(channelId) && channel.IsAvailable(availability);
}

// Single quantities are kept by their bare identifier, however they were stored.
int Normalized(int channelId) {
    // For example, 1045 becomes 45 when 45 is single, while 2045, or 1045 with a non-single 45,
    // stays unchanged.
    const int q = channelId % 1000;
    return IsSingle(q) && channelId / 1000 == 1 ? q : channelId;
}

}  // namespace

std::vector<int> OfferedQuantities(const AvailabilityContext& availability,
                                   const CMeasurementJob& job) {
    std::vector<int> offered;
    // Offers each available quantity of [first, last] in order; the range is empty when last <
    // first.
    auto offer = [&](int first, int last) {
        for (int q = first; q <= last; ++q) {
            if (IsAvailable(q, availability)) offered.push_back(q);
        }
    };
    for (int q : kPlainOrder)
        offer(q, q);
    // Function A offers the full voltage harmonic range; every other function stops at
    // kHighestOrderOfFunctionP.
    offer(kVoltageHarmonicFirst,
          availability.measFunc == kMeasFuncA ? kVoltageHarmonicLast : kHighestOrderOfFunctionP);
    offer(kCurrentHarmonicFirst, kCurrentHarmonicLast);
    // The job's interharmonic count is clamped to [0, kInterharmonicCount]. A count of 0 makes the
    // last bound first - 1, so nothing is offered.
    const int signalling = std::clamp(int(job.NrInterHarm), 0, kInterharmonicCount);
    offer(kVoltageInterharmonicFirst, kVoltageInterharmonicFirst + signalling - 1);
    offer(kCurrentInterharmonicFirst, kCurrentInterharmonicFirst + signalling - 1);
    return offered;
}

ChannelSelection::ChannelSelection(const ChannelSelectionSetup& setup, Settings& settings)
    : layout_(setup.layout),
      job_(setup.job),
      availability_(setup.availability),
      labels_(setup.labels),
      stored_(setup.layout == ChannelLayout::kTimeplot
                  ? StoredChannelSelection::ForTimeplot(setup.online, setup.functionLetter)
                  : StoredChannelSelection::ForExport(setup.functionLetter)),
      zoomHistory_(setup.layout == ChannelLayout::kTimeplot && setup.zoomHistory),
      settings_(settings),
      offered_(OfferedQuantities(setup.availability, setup.job)) {
    // An optional predicate narrows the offered list further.
    if (setup.offerOnly) std::erase_if(offered_, [&](int q) { return !setup.offerOnly(q); });
    for (int p = 0; p < 3; ++p)
        provided_[size_t(p)] = availability_.phases[size_t(p)];
    provided_[kNeutral] = availability_.neutral;
    // Needs provided_ filled first, since the switches of unprovided conductors stay off.
    ReadPhaseSwitches();
    // Export always starts from the stored selection; a timeplot does so only when asked, and
    // otherwise starts from its current curves.
    const bool fromStored = setup.layout == ChannelLayout::kExport || setup.fromStored;
    Load(fromStored ? stored_.Read(settings_) : setup.currentCurves);
}

void ChannelSelection::ReadPhaseSwitches() {
    static constexpr const SettingKey* kKeys[kPhases] = {
        &setting::ChanelSelection1, &setting::ChanelSelection2, &setting::ChanelSelection3,
        &setting::ChanelSelectionN};
    // With exactly one conductor provided, its switch is on regardless of the setting.
    const bool only = std::count(provided_.begin(), provided_.end(), true) == 1;
    for (int p = 0; p < kPhases; ++p) {
        // Export switches every provided conductor on; a timeplot reads each setting, where 1
        // means on.
        const bool wanted =
            layout_ == ChannelLayout::kExport || only || settings_.ReadInt(*kKeys[p]) == 1;
        on_[size_t(p)] = provided_[size_t(p)] && wanted;
    }
}

void ChannelSelection::WritePhaseSwitches() {
    static constexpr const SettingKey* kKeys[kPhases] = {
        &setting::ChanelSelection1, &setting::ChanelSelection2, &setting::ChanelSelection3,
        &setting::ChanelSelectionN};
    // A phase this measurement lacks keeps the choice made for measurements that have it.
    for (int p = 0; p < kPhases; ++p) {
        if (provided_[size_t(p)]) settings_.Write(*kKeys[p], on_[size_t(p)] ? 1 : 0);
    }
}

std::string ChannelSelection::OfferedName(int index) const {
    if (index < 0 || index >= int(offered_.size())) return {};
    const int q = offered_[size_t(index)];
    CMeasurementChannel channel;
    // A non-single quantity is named through its channel id for phase 0.
    if (!channel.SetupChannel(IsSingle(q) ? q : ChannelIdOf(0, q))) return {};
    return channel.QuantityName(job_);
}

std::string ChannelSelection::ChosenName(int index) const {
    if (index < 0 || index >= int(chosen_.size())) return {};
    CMeasurementChannel channel;
    if (!channel.SetupChannel(chosen_[size_t(index)])) return {};
    return channel.ChannelName(job_, labels_);
}

void ChannelSelection::SelectOffered(int index) {
    offeredSelection_ = index >= 0 && index < int(offered_.size()) ? index : -1;
}

void ChannelSelection::SelectChosen(int index) {
    chosenSelection_ = index >= 0 && index < int(chosen_.size()) ? index : -1;
}

bool ChannelSelection::PhaseEnabled(int phase) const {
    // Switches are editable only when more than one conductor is provided; with a single one it is
    // forced on.
    const bool several = std::count(provided_.begin(), provided_.end(), true) > 1;
    return provided_[size_t(phase)] && several;
}

void ChannelSelection::SetPhaseOn(int phase, bool on) {
    // Out-of-range and disabled phases are ignored.
    if (phase >= 0 && phase < kPhases && PhaseEnabled(phase)) on_[size_t(phase)] = on;
}

std::string ChannelSelection::PhaseName(int phase) const {
    return PhaseLabel(1, phase, labels_);
}

bool ChannelSelection::IsChosen(int channel) const {
    return std::find(chosen_.begin(), chosen_.end(), channel) != chosen_.end();
}

bool ChannelSelection::IsOffered(int quantity) const {
    return std::find(offered_.begin(), offered_.end(), quantity) != offered_.end();
}

std::vector<int> ChannelSelection::ChannelsOf(int q) const {
    std::vector<int> channels;
    // A quantity that is not offered yields no channels.
    if (!IsOffered(q)) return channels;
    if (IsSingle(q)) {
        channels.push_back(q);
        return channels;
    }
    // With every switch off, all three phases are taken as if they were on; the neutral is not.
    const bool none = std::none_of(on_.begin(), on_.end(), [](bool on) { return on; });
    for (int p = 0; p < 3; ++p) {
        const int channel = ChannelIdOf(p, q);
        if ((none || on_[size_t(p)]) && ChannelAvailable(channel, availability_))
            channels.push_back(channel);
    }
    // The neutral channel joins only when its switch is on, the quantity has a counterpart, and
    // that channel is available.
    const int neutral = NeutralCounterpart(q);
    if (on_[kNeutral] && neutral > 0 && ChannelAvailable(neutral, availability_))
        channels.push_back(neutral);
    return channels;
}

void ChannelSelection::AddQuantity(int quantity, bool replacing) {
    // Channels arrive in phase order, then the neutral, and those already chosen are skipped. When
    // replacing, the first new channel overwrites the selected chosen entry and the rest are
    // appended. Appending stops at Maximum, so at a full list replacing changes exactly one entry.
    for (int channel : ChannelsOf(quantity)) {
        if (IsChosen(channel)) continue;
        if (replacing) {
            chosen_[size_t(chosenSelection_)] = channel;
            replacing = false;
        } else if (int(chosen_.size()) < Maximum()) {
            chosen_.push_back(channel);
        } else {
            break;
        }
    }
}

bool ChannelSelection::CanAdd() const {
    if (offeredSelection_ < 0) return false;
    const std::vector<int> channels = ChannelsOf(offered_[size_t(offeredSelection_)]);
    const bool missing =
        std::any_of(channels.begin(), channels.end(), [&](int c) { return !IsChosen(c); });
    const bool replacing = replace_ && chosenSelection_ >= 0;
    // Adding needs at least one channel of the selected offered quantity not chosen yet, plus
    // either room or a chosen entry to replace.
    return missing && (int(chosen_.size()) < Maximum() || replacing);
}

void ChannelSelection::Add() {
    if (CanAdd())
        AddQuantity(offered_[size_t(offeredSelection_)], replace_ && chosenSelection_ >= 0);
    // Replacement lasts for one Add only and is cleared even when nothing was added.
    replace_ = false;
}

bool ChannelSelection::CanAddAll() const {
    // Adding everything exists only in the export layout.
    return layout_ == ChannelLayout::kExport && !offered_.empty() &&
           int(chosen_.size()) < Maximum();
}

void ChannelSelection::AddAll() {
    if (!CanAddAll()) return;
    // Quantities are tried in offered order. AddQuantity stops within one quantity at Maximum, but
    // later quantities are still tried and add nothing.
    for (int q : offered_)
        AddQuantity(q, false);
}

void ChannelSelection::Remove() {
    if (!CanRemove()) return;
    chosen_.erase(chosen_.begin() + chosenSelection_);
    // The selection stays in place, or moves to the new last channel.
    chosenSelection_ = std::min(chosenSelection_, int(chosen_.size()) - 1);
    // When the list became empty, the selection is -1 and there is nothing to replace.
    if (chosenSelection_ < 0) replace_ = false;
}

void ChannelSelection::RemoveAll() {
    chosen_.clear();
    chosenSelection_ = -1;
    replace_ = false;
}

std::string ChannelSelection::CountText() const {
    return Msg(kCountText, {std::to_string(chosen_.size()), std::to_string(Maximum())});
}

void ChannelSelection::Load(const std::vector<int>& channels) {
    for (int stored : channels) {
        // A stored list longer than Maximum is cut at that count.
        if (int(chosen_.size()) >= Maximum()) break;
        // Entries of zero or below are skipped.
        if (stored <= 0) continue;
        const int channel = Normalized(stored);
        // The base quantity must be offered, so a stored neutral 45 is kept when phase current 35
        // is in the list. Duplicates after normalizing are dropped.
        if (!IsOffered(BaseQuantityOf(channel % 1000)) || IsChosen(channel)) continue;
        if (ChannelAvailable(channel, availability_)) chosen_.push_back(channel);
    }
}

bool ChannelSelection::Accept(UserInterface& ui) {
    if (!CanAccept()) return false;
    // The export layout accepts without writing anything here.
    if (layout_ != ChannelLayout::kTimeplot) return true;
    // Declining the question returns false and leaves every setting untouched.
    if (zoomHistory_ && !ui.AskYesNo(kZoomQuestion, Str(kZoomQuestion), MessageIcon::Warning))
        return false;
    WritePhaseSwitches();
    stored_.Write(settings_, chosen_);
    return true;
}

}  // namespace varelo
