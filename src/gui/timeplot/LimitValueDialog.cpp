/*
 * Builds a LimitValueChoice model from the diagram's curves, the document's limits and the current
 * quantity settings, then lists its entries so that one can be picked as the limit line. A custom
 * delegate draws the entries with tab stops computed once from all the texts, so the parts after
 * the tab line up in a column. Row changes go straight to the model. OK or a double-click accepts
 * the current choice, and the Without button clears the choice and accepts.
 */
#include "gui/timeplot/LimitValueDialog.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTextOption>
#include <QVBoxLayout>
#include <algorithm>

#include "document/Vamor800Doc.h"
#include "gui/app/QtText.h"
#include "timeplot/DiagramState.h"

namespace varelo {

namespace {

// Channel ids in the diagram's curve order.
std::vector<int> ChannelsOf(const DiagramState& diagram) {
    std::vector<int> channels;
    for (const Curve& curve : diagram.Curves())
        channels.push_back(curve.channelId);
    return channels;
}

// Entries are drawn with tab stops at 30 and 40 dialog units (a quarter of the average
// character width each), moved right together as far as the longest channel name needs, so
// that the limits form a column.
class TabStopDelegate : public QStyledItemDelegate {
public:
    TabStopDelegate(const QStringList& texts, const QFont& font, QObject* parent)
        : QStyledItemDelegate(parent) {
        const QFontMetrics metrics(font);
        // One unit is a quarter of the average character width. At an average of 8 px a unit is 2
        // px, so the stops sit at 60 and 80 px unless a name is wider.
        const double unit = metrics.averageCharWidth() / 4.0;
        double widest = 0;
        for (const QString& text : texts)
            widest = std::max(widest, double(metrics.horizontalAdvance(text.section('\t', 0, 0))));
        // The first stop is the larger of 30 units and the widest name plus 8 units, and the
        // second stop is 10 units after it. With a 2 px unit and a 70 px widest name, max(60, 86)
        // gives stops at 86 and 106.
        const double first = std::max(30 * unit, widest + 8 * unit);
        stops_ = {first, first + 10 * unit};
        width_ = 0;
        // width_ is the first stop plus the widest text after the first tab, and sizeHint reports
        // it for every row.
        for (const QString& text : texts)
            width_ =
                std::max(width_, int(first) + metrics.horizontalAdvance(text.section('\t', 1)));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Lets the style draw the background, selection and focus with the text emptied, then
        // draws the text itself with the tab stops, in the highlighted colour when the row is
        // selected.
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        const QString text = plain.text;
        plain.text.clear();
        option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter,
                                            option.widget);
        QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
        layout.setTabArray(stops_);
        layout.setWrapMode(QTextOption::NoWrap);
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRectF(option.rect.adjusted(kMargin, 0, -kMargin, 0)), text, layout);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // Each row asks for the full tabbed width plus a margin on each side, which is what
        // sizeHintForColumn reports below.
        size.setWidth(width_ + 2 * kMargin);
        return size;
    }

private:
    static constexpr int kMargin = 4;
    QList<qreal> stops_;
    int width_;
};

}  // namespace

LimitValueDialog::LimitValueDialog(const DiagramState& diagram, const CVamor800Doc& doc,
                                   QWidget* parent)
    : QDialog(parent),
      choice_(std::make_unique<LimitValueChoice>(
          ChannelsOf(diagram),
          LimitLineInputs{doc.Limits(), doc.Data().job, QuantitySettings::Current()},
          AppOptions::Instance().PhaseLabeling(), diagram.LimitCurve(), diagram.LimitBand())),
      list_(new QListWidget),
      without_(new QPushButton(QTxt(txt::dlg_limitValue_without))) {
    setWindowTitle(QTxt(txt::dlg_limitValue_title));
    QStringList texts;
    for (const LimitValueChoice::Entry& entry : choice_->Entries())
        texts << Q(entry.text);
    // The delegate gets all the texts before any item is added, so every row uses the same stops.
    list_->setItemDelegate(new TabStopDelegate(texts, list_->font(), list_));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->addItems(texts);
    // At least 340 px wide, or the content width plus 30 when that is larger.
    list_->setMinimumWidth(std::max(340, list_->sizeHintForColumn(0) + 30));
    // Set before the row handler is connected, so the model's initial selection is not sent back
    // to it.
    list_->setCurrentRow(choice_->Selection());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setEnabled(choice_->CanAccept());
    buttons->addButton(without_, QDialogButtonBox::ResetRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(without_, &QPushButton::clicked, this, [this] {
        // Clears the model's choice and the list row, then accepts directly without going through
        // OK.
        choice_->ChooseNone();
        list_->setCurrentRow(-1);
        QDialog::accept();
    });
    connect(list_, &QListWidget::currentRowChanged, this,
            [this](int row) { choice_->Select(row); });
    // A double-click accepts with the row the click has just made current.
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addWidget(buttons);
}

LimitValueDialog::~LimitValueDialog() = default;

}  // namespace varelo
