/*
 * Maps command ids and template ids to factories that open result views. Most entries come from
 * Kind, which needs a view type with kCommand, kTemplate and a constructor taking a context and a
 * parent. The exceedings view and both level-time entries open through their own functions
 * instead. The table is built once, on the first call, and each lookup searches it in order and
 * returns the first match.
 */
#include "gui/views/ViewRegistry.h"

#include <algorithm>

#include "app/CommandTable.h"
#include "document/Vamor800Doc.h"
#include "gui/cumulative/ShfgView.h"
#include "gui/timeplot/PzdView.h"
#include "gui/views/DisDipView.h"
#include "gui/views/EreignislisteView.h"
#include "gui/views/MesswertlisteView.h"
#include "gui/views/ToleranceCurveView.h"
#include "gui/views/UebersichtBlockTabelleView.h"
#include "gui/views/UebersichtGrafischView.h"
#include "gui/views/UebersichtGrenzwertUeberschreitungenView.h"
#include "gui/views/UebersichtTabellarischView.h"

namespace varelo {

namespace {

template <class View>
ViewKind Kind() {
    // Each instantiation gives its own lambda, which constructs View with the given context and
    // parent.
    return {View::kCommand, View::kTemplate,
            [](const ViewContext& context, QWidget* parent) -> ResultView* {
                return new View(context, parent);
            }};
}

}  // namespace

const std::vector<ViewKind>& ViewKinds() {
    static const std::vector<ViewKind> kinds = {
        Kind<CUebersichtGrafischView>(),
        Kind<CUebersichtTabellarischView>(),
        Kind<CDisDipView>(),
        Kind<CEreignislisteView>(),
        Kind<CShfgView>(),
        Kind<CShfgViewCurrent>(),
        Kind<CUebersichtStatistischeWerteView>(),
        Kind<CUebersichtKritischsteWerteView>(),
        Kind<CMesswertlisteView>(),
        Kind<ToleranceCurveView>(),
        {CUebersichtGrenzwertUeberschreitungenView::kCommand,
         CUebersichtGrenzwertUeberschreitungenView::kTemplate,
         [](const ViewContext& context, QWidget* parent) -> ResultView* {
             // Gives nullptr when the channel dialog is cancelled or left empty.
             return CUebersichtGrenzwertUeberschreitungenView::Create(context, parent);
         }},
        // Level-time mode on: handed-over channels or the manual channel selection.
        {CPzdView::kCommand, CPzdView::kTemplate,
         [](const ViewContext& context, QWidget* parent) -> ResultView* {
             // The document's channel-list flag is set before the view opens, and it stays set
             // afterwards.
             context.doc->SetUsesChannelList(true);
             return CPzdView::Open(context, parent);
         }},
        // Level-time mode off: the curves come from an application.
        {cmd::kTimeplotAoa, CPzdView::kTemplate,
         [](const ViewContext& context, QWidget* parent) -> ResultView* {
             context.doc->SetUsesChannelList(false);
             return CPzdView::Open(context, parent);
         }}};
    return kinds;
}

const ViewKind* FindViewKindByCommand(int commandId) {
    const auto& kinds = ViewKinds();
    auto it = std::find_if(kinds.begin(), kinds.end(),
                           [&](const ViewKind& kind) { return kind.commandId == commandId; });
    // Returns a pointer into the static table, which lives until program end, or nullptr when no
    // entry has this command.
    return it == kinds.end() ? nullptr : &*it;
}

// Returns the first kind with this template id. The two level-time entries share one, so the entry
// that turns the channel list on is the one found.
const ViewKind* FindViewKindByTemplate(int templateId) {
    const auto& kinds = ViewKinds();
    auto it = std::find_if(kinds.begin(), kinds.end(),
                           [&](const ViewKind& kind) { return kind.templateId == templateId; });
    return it == kinds.end() ? nullptr : &*it;
}

}  // namespace varelo
