/*
 * Channel-picking dialog with a timeplot layout and an export layout, built over a
 * ChannelSelection model that is made from a snapshot of the document. Both public constructors
 * build a ChannelSelectionSetup and delegate to a private constructor that creates the widgets.
 * Each control changes the model and then calls Refresh, which redraws the chosen list, the
 * Replace box, the count and the enabled state of the buttons from the model. OK goes through the
 * model's Accept, which may refuse and keep the dialog open.
 */
#include "gui/timeplot/ChannelSelectionDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/AppOptions.h"
#include "app/StringTable.h"
#include "document/Vamor800Doc.h"
#include "gui/app/QtText.h"
#include "gui/dialogs/ChoiceLists.h"
#include "timeplot/DiagramState.h"

namespace varelo {

namespace {

// Copies what the model needs from the document. With a diagram, the current curves and the
// zoom-history flag come along.
ChannelSelectionSetup SetupFor(const CVamor800Doc& doc, ChannelLayout layout,
                               const DiagramState* diagram, bool fromStored) {
    ChannelSelectionSetup setup(doc.Data().job);
    setup.layout = layout;
    setup.availability = doc.Availability();
    setup.labels = AppOptions::Instance().PhaseLabeling();
    setup.functionLetter = doc.MeasurementLetter();
    setup.online = doc.IsOnline();
    // Without a diagram, fromStored is forced on: no diagram with fromStored false still gives
    // true, since there are no curves to start from.
    setup.fromStored = fromStored || !diagram;
    if (diagram) {
        for (const Curve& curve : diagram->Curves())
            setup.currentCurves.push_back(curve.channelId);
        setup.zoomHistory = diagram->HasZoomHistory();
    }
    return setup;
}

}  // namespace

ChannelSelectionDialog::ChannelSelectionDialog(const CVamor800Doc& doc, ChannelLayout layout,
                                               Settings& settings, UserInterface& ui,
                                               const DiagramState* diagram, bool fromStored,
                                               QWidget* parent)
    : ChannelSelectionDialog(SetupFor(doc, layout, diagram, fromStored), settings, ui, parent) {}

ChannelSelectionDialog::ChannelSelectionDialog(const CVamor800Doc& doc,
                                               std::function<bool(int quantity)> offerOnly,
                                               const std::string& title, Settings& settings,
                                               UserInterface& ui, QWidget* parent)
    : ChannelSelectionDialog(
          [&] {
              // The export starts from its stored list, and offerOnly then narrows which
              // quantities are offered.
              ChannelSelectionSetup setup = SetupFor(doc, ChannelLayout::kExport, nullptr, true);
              setup.offerOnly = std::move(offerOnly);
              return setup;
          }(),
          settings, ui, parent) {
    // Set after the delegated constructor, replacing the export title it chose.
    setWindowTitle(Q(title));
}

// Both public constructors delegate here. The model is made first, because the offered names, the
// phase states and the counts all come from it.
ChannelSelectionDialog::ChannelSelectionDialog(const ChannelSelectionSetup& setup,
                                               Settings& settings, UserInterface& ui,
                                               QWidget* parent)
    : QDialog(parent),
      selection_(std::make_unique<ChannelSelection>(setup, settings)),
      ui_(ui),
      offered_(MakeChoiceList(170)),
      chosen_(MakeChoiceList(190)),
      add_(new QPushButton(">")),
      addAll_(new QPushButton("> >")),
      remove_(new QPushButton("<")),
      removeAll_(new QPushButton("< <")),
      replace_(new QCheckBox(QTxt(txt::dlg_channelSelection_replace))),
      count_(new QLabel) {
    // The layout decides the title, whether the Replace box shows (timeplot only) and whether ">
    // >" shows (export only).
    const bool timeplot = setup.layout == ChannelLayout::kTimeplot;
    setWindowTitle(timeplot ? QTxt(txt::dlg_channelSelection_title)
                            : QTxt(txt::dlg_channelSelection_exportChannelSelection));
    // The offered list is filled once here; Refresh rebuilds only the chosen list.
    for (int i = 0; i < int(selection_->Offered().size()); ++i)
        offered_->addItem(Q(selection_->OfferedName(i)));
    FitToNames(*offered_);

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QTxt(txt::dlg_channelSelection_measurementQuantities)));
    left->addWidget(offered_, 1);
    auto* phaseBox = new QGroupBox;
    auto* phaseRow = new QHBoxLayout(phaseBox);
    for (int p = 0; p < ChannelSelection::kPhases; ++p) {
        auto* box = new QCheckBox(Q(selection_->PhaseName(p)));
        box->setChecked(selection_->PhaseOn(p));
        box->setEnabled(selection_->PhaseEnabled(p));
        // A phase toggle changes the model and then redraws through Refresh; the offered list
        // itself is not rebuilt.
        connect(box, &QCheckBox::toggled, this, [this, p](bool on) {
            selection_->SetPhaseOn(p, on);
            Refresh();
        });
        phases_[size_t(p)] = box;
        phaseRow->addWidget(box);
    }
    left->addWidget(phaseBox);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QTxt(txt::dlg_channelSelection_selected)));
    right->addWidget(count_);
    right->addWidget(chosen_, 1);
    right->addWidget(replace_);
    replace_->setVisible(timeplot);
    addAll_->setVisible(!timeplot);

    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addWidget(BuildButtons());
    lists->addLayout(right, 1);
    // ok_ comes back from the layout helper and must be set before the Refresh below, which
    // enables or disables it.
    ok_ = LayOutWithOkCancel(*this, lists);

    // The two lists are wired to the model by a shared helper, which calls back into Refresh after
    // each change.
    ConnectChoiceLists(this, offered_, chosen_, selection_.get(), [this] { Refresh(); });
    connect(replace_, &QCheckBox::toggled, this, [this](bool on) {
        selection_->SetReplace(on);
        Refresh();
    });
    Refresh();
}

ChannelSelectionDialog::~ChannelSelectionDialog() = default;

QWidget* ChannelSelectionDialog::BuildButtons() {
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->addStretch(1);
    for (QPushButton* button : {add_, addAll_, remove_, removeAll_})
        layout->addWidget(button);
    layout->addStretch(1);
    // Wraps a model member function so that its button calls it and then Refresh; for example, ">"
    // runs Add and then redraws.
    auto act = [this](void (ChannelSelection::*action)()) {
        return [this, action] {
            (selection_.get()->*action)();
            Refresh();
        };
    };
    connect(add_, &QPushButton::clicked, this, act(&ChannelSelection::Add));
    connect(addAll_, &QPushButton::clicked, this, act(&ChannelSelection::AddAll));
    connect(remove_, &QPushButton::clicked, this, act(&ChannelSelection::Remove));
    connect(removeAll_, &QPushButton::clicked, this, act(&ChannelSelection::RemoveAll));
    return column;
}

// Shows the model: the right list, the selection, the switches and what is enabled.
void ChannelSelectionDialog::Refresh() {
    // Blocked so that rebuilding the list, setting its row and setting the Replace box do not feed
    // back into the model.
    const QSignalBlocker blockChosen(chosen_);
    const QSignalBlocker blockReplace(replace_);
    ShowChosen(*chosen_, selection_->Chosen(), [this](int i) { return selection_->ChosenName(i); });
    chosen_->setCurrentRow(selection_->ChosenSelection());
    replace_->setChecked(selection_->Replace());
    replace_->setEnabled(selection_->CanReplace());
    add_->setEnabled(selection_->CanAdd());
    addAll_->setEnabled(selection_->CanAddAll());
    remove_->setEnabled(selection_->CanRemove());
    removeAll_->setEnabled(selection_->CanRemoveAll());
    ok_->setEnabled(selection_->CanAccept());
    count_->setText(Q(selection_->CountText()));
}

void ChannelSelectionDialog::accept() {
    // The model receives the UserInterface so it can ask the user; when Accept returns false the
    // dialog stays open.
    if (selection_->Accept(ui_)) QDialog::accept();
}

}  // namespace varelo
