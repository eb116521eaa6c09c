/*
 * Presents the entries of a root AOA object as a filtered three-level list of groups, applications
 * and channels. The function key picks the entry whose groups are listed. Applications are
 * filtered by phase mode, and channels by whether their quantity is available for the function.
 * View rows are positions in the filtered lists, and Indexes maps them back to positions in the
 * underlying vectors. selected_ holds one row per level, with -1 for none, and selecting a level
 * clears every level below it. Nothing is cached: each lookup recomputes the filter from the root,
 * and Refresh trims selections after the data changes.
 */
#include "timeplot/AoaDefinition/AoaListView.h"

#include "measurement/QuantityCatalogue.h"
#include "timeplot/AoaDefinition/AoaChannelFieldRules.h"

namespace varelo {

void CAoaListView::SetFilter(uint32_t function, uint8_t phaseMode) {
    // A new function changes the group list, so all three levels are cleared. A new phase mode
    // only changes which applications show, so the group selection survives.
    if (function != function_) selected_ = {-1, -1, -1};
    if (phaseMode != phaseMode_) selected_[1] = selected_[2] = -1;
    function_ = function;
    phaseMode_ = phaseMode;
}

void CAoaListView::SetListed(bool listed) {
    listed_ = listed;
    // An unlisted view has no groups, so no row can stay selected.
    if (!listed) selected_ = {-1, -1, -1};
}

const std::vector<CAOAAppGroup>* CAoaListView::FunctionGroups() const {
    // The first entry whose key matches wins; with no match, every level is empty.
    if (!listed_) return nullptr;
    for (const CAOARootObj::Entry& entry : root_->Entries()) {
        if (entry.Key == function_) return &entry.Groups;
    }
    return nullptr;
}

std::vector<CAOAAppGroup>* CAoaListView::Groups() {
    // Shares the lookup of FunctionGroups; the groups live in the entries of root_, and const is
    // dropped for callers that edit them.
    return const_cast<std::vector<CAOAAppGroup>*>(FunctionGroups());
}

std::vector<CAOAApplication>* CAoaListView::Applications() {
    // The applications of the selected group; with no group selected this is null and the channel
    // level is empty as well.
    CAOAAppGroup* group = Group(Selected(AoaLevel::Group));
    return group ? &group->Applications : nullptr;
}

std::vector<CAOAChannelInfo>* CAoaListView::Channels() {
    CAOAApplication* application = Application(Selected(AoaLevel::Application));
    return application ? &application->Channels : nullptr;
}

// Row r of a level is element Indexes(level)[r] of the underlying vector. For example,
// applications with modes {1, 2, 1} and phaseMode_ 1 give {0, 2}, so row 1 is application 2.
std::vector<size_t> CAoaListView::Indexes(AoaLevel level) const {
    // Applications and Channels are non-const members, so they are reached through a non-const
    // pointer.
    auto* self = const_cast<CAoaListView*>(this);
    std::vector<size_t> rows;
    switch (level) {
        case AoaLevel::Group:
            if (const auto* groups = FunctionGroups()) {
                for (size_t i = 0; i < groups->size(); ++i)
                    rows.push_back(i);
            }
            break;
        case AoaLevel::Application:
            if (const auto* applications = self->Applications()) {
                for (size_t i = 0; i < applications->size(); ++i) {
                    if ((*applications)[i].Mode == phaseMode_) rows.push_back(i);
                }
            }
            break;
        case AoaLevel::Channel:
            if (const auto* channels = self->Channels()) {
                for (size_t i = 0; i < channels->size(); ++i) {
                    if (IsAvailableForFunction((*channels)[i].Quantity, function_))
                        rows.push_back(i);
                }
            }
            break;
    }
    return rows;
}

std::vector<std::string> CAoaListView::Rows(AoaLevel level) const {
    auto* self = const_cast<CAoaListView*>(this);
    std::vector<std::string> names;
    const std::vector<size_t> indexes = Indexes(level);
    // Group, Application and Channel take view rows and recompute Indexes on every call, so this
    // loop filters once per row.
    for (size_t row = 0; row < indexes.size(); ++row) {
        switch (level) {
            case AoaLevel::Group: names.push_back(self->Group(int(row))->DisplayName()); break;
            case AoaLevel::Application:
                names.push_back(self->Application(int(row))->DisplayName());
                break;
            case AoaLevel::Channel:
                names.push_back(AoaChannelName(*self->Channel(int(row))));
                break;
        }
    }
    return names;
}

void CAoaListView::Select(AoaLevel level, int row) {
    const size_t at = size_t(level);
    // A row outside [0, RowCount) clears the level instead of selecting it.
    selected_[at] = row >= 0 && row < RowCount(level) ? row : -1;
    // The lists below depend on this choice, so their rows no longer mean anything.
    for (size_t below = at + 1; below < kAoaLevels; ++below)
        selected_[below] = -1;
}

void CAoaListView::Refresh() {
    // Levels are checked top down, so each count is taken against the level above after that level
    // has already been corrected.
    for (size_t level = 0; level < kAoaLevels; ++level) {
        if (selected_[level] >= RowCount(AoaLevel(level))) selected_[level] = -1;
    }
}

CAOAAppGroup* CAoaListView::Group(int row) {
    const std::vector<size_t> rows = Indexes(AoaLevel::Group);
    // A null result covers negative rows and rows past the filtered list; when rows is non-empty,
    // Groups() is non-null.
    if (row < 0 || size_t(row) >= rows.size()) return nullptr;
    return &(*Groups())[rows[size_t(row)]];
}

CAOAApplication* CAoaListView::Application(int row) {
    const std::vector<size_t> rows = Indexes(AoaLevel::Application);
    if (row < 0 || size_t(row) >= rows.size()) return nullptr;
    return &(*Applications())[rows[size_t(row)]];
}

CAOAChannelInfo* CAoaListView::Channel(int row) {
    const std::vector<size_t> rows = Indexes(AoaLevel::Channel);
    if (row < 0 || size_t(row) >= rows.size()) return nullptr;
    return &(*Channels())[rows[size_t(row)]];
}

}  // namespace varelo
