/*
 * Shows a MeasurementAssessment as read-only groups: the EN50160 rows on top, then a box holding
 * three side-by-side groups for intervals, statistics and events. Group builds each group as a
 * form of caption and value rows. Each value label is named with its row key, so ShownTexts can
 * tell values from captions. The dialog keeps its own moved-in copy of the assessment.
 */
#include "gui/info/MeasurementAssessmentDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/TextIds.h"
#include "gui/app/QtText.h"

namespace varelo {

namespace {

QGroupBox* Group(const std::string& caption, const std::vector<InformationRow>& rows) {
    auto* group = new QGroupBox(Q(caption));
    auto* form = new QFormLayout(group);
    for (const InformationRow& row : rows) {
        auto* value = new QLabel(Q(row.value));
        // QFormLayout's caption labels get no name, so ShownTexts picks out values by a non-empty
        // name. A row whose key is empty is therefore left out of ShownTexts.
        value->setObjectName(Q(row.key));
        form->addRow(Q(row.label), value);
    }
    return group;
}

}  // namespace

MeasurementAssessmentDialog::MeasurementAssessmentDialog(MeasurementAssessment assessment,
                                                         QWidget* parent)
    : QDialog(parent), assessment_(std::move(assessment)) {
    setWindowTitle(QStr(tid::kMeasurementInfoTitle));
    auto* saved = new QGroupBox(QTxt(txt::dlg_measurementAssessment_savedValuesInformationFor));
    auto* groups = new QHBoxLayout(saved);
    groups->addWidget(Group(assessment_.intervalsCaption, assessment_.intervals));
    groups->addWidget(Group(assessment_.statisticsCaption, assessment_.statistics));
    groups->addWidget(Group(assessment_.eventsCaption, assessment_.events));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Group("Measurement according to EN50160", assessment_.en50160));
    layout->addWidget(saved);
    layout->addWidget(buttons);
}

QStringList MeasurementAssessmentDialog::ShownTexts() const {
    QStringList texts;
    // The search is recursive, so the outer saved-values box is listed with its title too. Value
    // labels are direct children of their own inner group only, so each value is listed once.
    for (QGroupBox* group : findChildren<QGroupBox*>()) {
        texts << group->title();
        for (QLabel* label : group->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            if (!label->objectName().isEmpty()) texts << label->text();
    }
    return texts;
}

}  // namespace varelo
