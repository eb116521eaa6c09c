/*
 * Paints a graphical summary. It is a bar chart with one group of bar pairs per summary group,
 * each pair a share bar and an optional maximum bar, drawn on a per-mille scale with a limit line,
 * a legend box and an optional note. PaintGraphicalSummary builds a one-shot GraphicalPainter.
 * That painter first lays out the bar rectangle bars_ and the text line height line_ from the area
 * and the font metrics. It then draws the background, scale, groups, limit line, legend and note,
 * in that order, between a painter save and restore. Every drawing step depends on bars_ and
 * line_, so none may run before that layout in Paint.
 */
#include "gui/views/GraphicalSummaryPainter.h"

#include <QFontMetricsF>
#include <QPainter>

#include "app/StringTable.h"
#include "app/TextIds.h"
#include "gui/app/QtText.h"

namespace varelo {

namespace {

// Text heights in millimetres: kTextMm for the scale, legend and note, and kLabelMm as the largest
// size for the group labels.
constexpr double kTextMm = 3.5;
constexpr double kLabelMm = 3.0;
const QColor kBackground(192, 192, 192);
const QColor kGridLine(160, 160, 164);

// Holds references only, so the painter, summary, style and options must outlive it;
// PaintGraphicalSummary keeps it to a single expression.
class GraphicalPainter {
public:
    GraphicalPainter(QPainter& painter, const GraphicalSummary& summary,
                     const GraphicalSummaryStyle& style, const PaintOptions& options)
        : p_(painter), s_(summary), style_(style), o_(options) {}

    bool Paint(const QRectF& area) {
        QFont text = o_.Font(kTextMm);
        QFontMetricsF fm(text, p_.device());
        line_ = fm.height();
        double top = area.top() + line_ * 4.5;  // note and legend above the bars
        // The left margin fits a scale label as wide as "1200 " plus the 1 mm tick.
        double left = area.left() + fm.horizontalAdvance(QStringLiteral("1200 ")) + o_.Mm(1);
        // The right margin fits the wider of the two texts that LimitLine writes to the right of
        // the bars, plus a 3 mm gap.
        double sideText = qMax(fm.horizontalAdvance(Q(s_.limitName)),
                               fm.horizontalAdvance(Q(Str(tid::kLimitValue))));
        double right = area.right() - sideText - o_.Mm(3);
        double bottom = area.bottom() - line_ * 2.4;  // two staggered rows of group labels
        bars_ = QRectF(QPointF(left, top), QPointF(right, bottom));
        // If the bars would be smaller than 60 by 30 mm, nothing is drawn and false is returned;
        // no save has happened yet, so the painter is left unchanged.
        if (bars_.width() < o_.Mm(60) || bars_.height() < o_.Mm(30)) return false;
        // The save and restore undo the font and pen changes made by every step below.
        p_.save();
        p_.setFont(text);
        Background();
        Scale();
        Groups();
        LimitLine();
        Legend(area);
        if (s_.en50160Note) {
            p_.setPen(style_.colors[0]);
            p_.drawText(QRectF(area.left(), area.top(), area.width() * 0.6, line_ * 2),
                        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                        Q(Str(tid::kMsgPeriodNotEn50160)));
        }
        p_.restore();
        return true;
    }

private:
    // Maps a per-mille value linearly onto bars_: 0 gives the bottom edge, kScaleTop gives the top
    // and half of kScaleTop the middle. The product height * perMille is a double, so the division
    // is not done in integers.
    double Y(int perMille) const {
        return bars_.bottom() - bars_.height() * perMille / GraphicalSummary::kScaleTop;
    }
    double GroupWidth() const { return bars_.width() / GraphicalSummary::kGroups; }

    // With a background the bar area is filled grey. Without one, only the kGroups - 1 vertical
    // lines between neighbouring groups are drawn.
    void Background() {
        if (!style_.withoutBackground) {
            p_.fillRect(bars_, kBackground);
            return;
        }
        p_.setPen(QPen(kGridLine, o_.LineWidth(1)));
        for (int g = 1; g < GraphicalSummary::kGroups; ++g) {
            double x = bars_.left() + g * GroupWidth();
            p_.drawLine(QPointF(x, bars_.top()), QPointF(x, bars_.bottom()));
        }
    }

    void Scale() {
        p_.setPen(QPen(style_.colors[0], o_.LineWidth(1)));
        p_.drawRect(bars_);
        // Ticks and labels run from 0 up to and including kScaleTop, in steps of
        // tid::kAoaFileFilter. Each label is right-aligned in a 30 mm box that ends 1.5 mm left of
        // the bars.
        for (int v = 0; v <= GraphicalSummary::kScaleTop; v += tid::kAoaFileFilter) {
            double y = Y(v);
            p_.drawLine(QPointF(bars_.left() - o_.Mm(1), y), QPointF(bars_.left(), y));
            p_.drawText(
                QRectF(bars_.left() - o_.Mm(30), y - line_ / 2, o_.Mm(30) - o_.Mm(1.5), line_),
                Qt::AlignRight | Qt::AlignVCenter, QString::number(v));
        }
    }

    void LimitLine() {
        double y = Y(GraphicalSummary::kLimitLine);
        p_.setPen(QPen(style_.colors[0], o_.LineWidth(2)));
        // The limit line runs 2 mm past the bars. The limit name is written just above it and the
        // value text just below, both starting 3 mm right of the bars.
        p_.drawLine(QPointF(bars_.left(), y), QPointF(bars_.right() + o_.Mm(2), y));
        double x = bars_.right() + o_.Mm(3);
        p_.drawText(QRectF(x, y - line_, o_.Mm(60), line_), Qt::AlignLeft | Qt::AlignBottom,
                    Q(s_.limitName));
        p_.drawText(QRectF(x, y, o_.Mm(60), line_), Qt::AlignLeft | Qt::AlignTop,
                    Q(Str(tid::kLimitValue)));
    }

    void Bar(double x, double width, int value, bool maximum) {
        QRectF bar(QPointF(x, Y(value)), QPointF(x + width, bars_.bottom()));
        // A share or maximum of zero or less draws nothing.
        if (value <= 0) return;
        // A maximum bar uses colors[1] and backward-diagonal hatching; a share bar uses colors[2]
        // and forward-diagonal hatching. The legend uses the same choice.
        const QColor& color = style_.colors[maximum ? 1 : 2];
        QBrush brush = o_.monochrome
                           ? o_.Hatch(Qt::black, maximum ? Qt::BDiagPattern : Qt::FDiagPattern)
                           : QBrush(color);
        // In monochrome the bar is first filled white, so the gaps in the hatch do not show the
        // background.
        if (o_.monochrome) p_.fillRect(bar, Qt::white);
        p_.fillRect(bar, brush);
        p_.setPen(QPen(o_.monochrome ? QColor(Qt::black) : color.darker(130), o_.LineWidth(1)));
        p_.drawRect(bar);
    }

    void Groups() {
        const double gw = GroupWidth();
        // Six bar widths fill 80% of a group, which is three pairs. Example: gw = 60 gives
        // barWidth = 8.
        const double barWidth = gw * 0.8 / 6;
        // Labels alternate between two rows, so each may be almost two groups wide.
        const double labelWidth = gw * 1.9;
        QFont label = FittingLabelFont(labelWidth);
        const double labelLine = QFontMetricsF(label, p_.device()).height();
        for (int g = 0; g < GraphicalSummary::kGroups; ++g) {
            const SummaryBarGroup& group = s_.groups[size_t(g)];
            double left = bars_.left() + g * gw;
            // The pairs are centred in the group. With gw = 60, barWidth = 8 and two pairs, the
            // bars take 32, so start = left + 14.
            double start = left + (gw - barWidth * 2 * double(group.pairs.size())) / 2;
            for (size_t i = 0; i < group.pairs.size(); ++i) {
                const SummaryBarPair& pair = group.pairs[i];
                double x = start + double(i) * 2 * barWidth;
                Bar(x, barWidth, pair.share, false);
                if (pair.hasMaximum) Bar(x + barWidth, barWidth, pair.maximum, true);
            }
            p_.setPen(QPen(style_.colors[0], o_.LineWidth(1)));
            // Even groups put their label on the first row and odd groups one label line lower. A
            // tick joins the bar bottom to the row.
            double row = bars_.bottom() + o_.Mm(1) + (g % 2) * labelLine;
            double centre = left + gw / 2;
            p_.drawLine(QPointF(centre, bars_.bottom()), QPointF(centre, row));
            p_.setFont(label);
            p_.drawText(QRectF(centre - labelWidth / 2, row, labelWidth, labelLine),
                        Qt::AlignHCenter | Qt::AlignTop, Q(group.label));
        }
        // Restores the text font, because the loop switched to the label font.
        p_.setFont(o_.Font(kTextMm));
    }

    // The group labels shrink until the longest fits its width.
    QFont FittingLabelFont(double width) const {
        // Tries 3.0, 2.75, … down to 1.5 mm. Quarter steps are exact in binary, so the loop
        // reaches exactly 1.5 and returns that size even if some label is still too wide.
        for (double mm = kLabelMm;; mm -= 0.25) {
            QFont font = o_.Font(mm);
            QFontMetricsF fm(font, p_.device());
            bool fits = true;
            for (const auto& group : s_.groups)
                fits = fits && fm.horizontalAdvance(Q(group.label)) <= width;
            if (fits || mm <= 1.5) return font;
        }
    }

    void Legend(const QRectF& area) {
        QFontMetricsF fm(p_.font(), p_.device());
        const double swatch = o_.Mm(6);
        const QString share = QString::number(s_.histogram) + "%";
        // The legend width fits a swatch, the gaps and the text "99.5%".
        double width = swatch + o_.Mm(4) + fm.horizontalAdvance(QStringLiteral("99.5%")) + o_.Mm(2);
        // The box sits in the top-right corner of the area, 4.6 text lines high, inside the room
        // that Paint leaves above the bars.
        QRectF box(area.right() - width, area.top(), width, line_ * 4.6);
        p_.setPen(QPen(style_.colors[0], o_.LineWidth(1)));
        p_.setBrush(Qt::NoBrush);
        p_.drawRect(box);
        double x = box.left() + o_.Mm(1.5), y = box.top() + line_ * 0.3;
        // Draws one swatch with its text and an optional second line, moving y down one line per
        // line of text.
        auto entry = [&](bool maximum, const QString& text, const QString& second) {
            QRectF sw(x, y + line_ * 0.15, swatch, line_ * 0.7);
            p_.fillRect(sw, o_.monochrome
                                ? o_.Hatch(Qt::black, maximum ? Qt::BDiagPattern : Qt::FDiagPattern)
                                : QBrush(style_.colors[maximum ? 1 : 2]));
            p_.drawRect(sw);
            p_.drawText(QRectF(x + swatch + o_.Mm(1.5), y, width, line_),
                        Qt::AlignLeft | Qt::AlignVCenter, text);
            y += line_;
            if (!second.isEmpty()) {
                p_.drawText(QRectF(x + swatch + o_.Mm(1.5), y, width, line_),
                            Qt::AlignLeft | Qt::AlignVCenter, second);
                y += line_;
            }
        };
        entry(true, QTxt(txt::view_graphicalSummary_max), {});
        entry(false, share, QStringLiteral("99.5%"));
        // Closes the legend with a text line that has no swatch.
        p_.drawText(QRectF(x, y, width, line_), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("0 %"));
    }

    QPainter& p_;
    const GraphicalSummary& s_;
    const GraphicalSummaryStyle& style_;
    const PaintOptions& o_;
    QRectF bars_;
    double line_ = 0;
};

}  // namespace

// Returns false and paints nothing when the area is too small for the chart.
bool PaintGraphicalSummary(QPainter& painter, const QRectF& area, const GraphicalSummary& summary,
                           const GraphicalSummaryStyle& style, const PaintOptions& options) {
    return GraphicalPainter(painter, summary, style, options).Paint(area);
}

}  // namespace varelo
