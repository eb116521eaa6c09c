/*
 * Presents an interval list as rows of text for display and printing. The constructor turns each
 * requested column into a CMeasurementChannel and drops those that cannot be set up, so columns_
 * and channels_ stay index-aligned. RowTexts and ColumnTitles both emit the date column, the
 * optional status column and then one entry per channel, in the same order. PrintRange picks rows
 * using the static period table and a binary search over records ascending in time. The list keeps
 * references to the records and the job, so both must outlive it.
 */
#include "evaluation/MeasurementValueList.h"

#include <algorithm>
#include <cstdio>

#include "app/StringTable.h"
#include "app/TextKeys.h"
#include "measurement/IntervalList.h"
#include "measurement/MeasurementJob.h"

namespace varelo {

namespace {

constexpr int kDateAndTime = 367;
constexpr int kStatus = 1051;
constexpr int kMinimumWidth = 3;
constexpr long long kHour = 3600;
constexpr long long kDay = 24 * kHour;

// A value right-aligned in a width with the decimals.
std::string FixedWidth(double value, int width, int decimals) {
    // The width is a minimum: 3.14159 with width 3 and 2 decimals becomes "3.14", four characters.
    char text[64];
    std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
    return text;
}

constexpr int kOnePageCommand = 33011;
constexpr int kFourHoursCommand = 33005;  // "4 hours"; the list writes "4 Hours"

}  // namespace

const std::vector<ValueListPeriod>& MeasurementValueList::Periods() {
    // The position in this table must be period - 1, because PeriodOf indexes it that way.
    static const std::vector<ValueListPeriod> periods = {
        {1, 33011, 0},          {2, 33013, -1},         {3, 33008, 7 * kDay},
        {4, 33006, 5 * kDay},   {5, 33004, 2 * kDay},   {6, 33002, kDay},
        {7, 33000, 12 * kHour}, {8, 33009, 8 * kHour},  {9, 33007, 6 * kHour},
        {10, 33005, 4 * kHour}, {11, 33003, 2 * kHour}, {12, 33001, kHour},
    };
    return periods;
}

std::string ValueListPeriodLabel(const ValueListPeriod& period) {
    if (period.command == kFourHoursCommand) return Txt(txt::timeplot_period_fourHours);
    // The other entries have the wording of their command's text.
    return period.command == kOnePageCommand ? Txt(txt::timeplot_period_onePage)
                                             : Str(period.command);
}

const ValueListPeriod& MeasurementValueList::PeriodOf(int period) {
    // ValidPeriod turns any period outside 1 to 12 into 1, so the index is always 0 to 11.
    return Periods()[size_t(ValidPeriod(period) - 1)];
}

MeasurementValueList::MeasurementValueList(const CIntervalList& records, const CMeasurementJob& job,
                                           std::vector<ValueListColumn> columns,
                                           int intervalSeconds, PltProvider plt)
    : records_(records),
      job_(job),
      settings_(QuantitySettings::Current()),
      intervalSeconds_(intervalSeconds) {
    for (const ValueListColumn& column : columns) {
        CMeasurementChannel channel;
        // A channel that fails to set up drops its column as well, so Columns() can be shorter
        // than the columns passed in.
        if (!channel.SetupChannel(column.channelId)) continue;
        channel.plt = plt;
        channels_.push_back(std::move(channel));
        columns_.push_back(column);
    }
}

size_t MeasurementValueList::Rows() const {
    return records_.size();
}

// Any difference from the previous time plus one interval counts, earlier or later. Row 0 has no
// predecessor and never follows a gap.
bool MeasurementValueList::FollowsGap(size_t row) const {
    if (row == 0 || row >= records_.size()) return false;
    CTimeStamp expected = records_[row - 1].DateTime;
    expected.AddSeconds(intervalSeconds_);
    return records_[row].DateTime.Compare(expected) != 0;
}

std::vector<std::string> MeasurementValueList::RowTexts(size_t row) const {
    std::vector<std::string> texts;
    if (row >= records_.size()) return texts;
    const CIntervalRecord& record = records_[row];
    texts.reserve(columns_.size() + 2);
    texts.push_back(record.DateTime.DisplayText());
    // The row number is 1-based: row 4 after a gap starts with "5 *".
    if (status_)
        texts.push_back(std::to_string(row + 1) + (FollowsGap(row) ? " *" : "  ") +
                        StatusLetterCode(uint16_t(record.Status)));
    for (size_t c = 0; c < columns_.size(); ++c)
        texts.push_back(FixedWidth(channels_[c].ChannelValue(record, records_.Scaling(), settings_),
                                   kMinimumWidth, columns_[c].decimals));
    return texts;
}

std::vector<std::string> MeasurementValueList::ColumnTitles(PhaseLabels labels) const {
    std::vector<std::string> titles = {Str(kDateAndTime)};
    if (status_) titles.push_back(Str(kStatus));
    for (const CMeasurementChannel& channel : channels_)
        titles.push_back(channel.ChannelName(job_, labels));
    return titles;
}

// This is a lower-bound search and only works if the records ascend in time.
size_t MeasurementValueList::RowAtOrAfter(const CTimeStamp& time) const {
    // The records ascend in time.
    size_t lo = 0, hi = records_.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (records_[mid].DateTime < time)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// A period of -1 ignores first and covers every row. A period of 0 is one page from first.
// Otherwise the range ends at the first row at or after first's time plus the duration: with
// 10-minute records and 1 hour from 00:00, that is [0, 6).
ValueListRange MeasurementValueList::PrintRange(int period, size_t first) const {
    const size_t rows = records_.size();
    const ValueListPeriod& p = PeriodOf(period);
    if (p.seconds < 0) return {0, rows, false};
    first = std::min(first, rows);
    if (p.seconds == 0) return {first, rows, true};
    // Without this check, records_[first] below would be read past the end.
    if (first == rows) return {rows, rows, false};
    CTimeStamp end = records_[first].DateTime;
    end.AddSeconds(p.seconds);
    return {first, std::max(first, RowAtOrAfter(end)), false};
}

}  // namespace varelo
