/*
 * Records the text drawn on a large fixed-size page so a test can check placement and clipping
 * without a printer. TextRecorder reports the page metrics and hands QPainter its Engine. The
 * engine appends each text item, with its box and the painter's clip, to the recorder's drawn_
 * vector, which Texts exposes. It ignores everything else that is drawn. Drawn::Cut then compares
 * a text's horizontal extent with its clip.
 */
#include "TextRecorder.h"

#include <QPainter>

namespace varelo::test {

namespace {
// A 20000 × 30000 page at 1200 dpi, about 423 × 635 mm.
constexpr int kWidth = 20000;
constexpr int kHeight = 30000;
constexpr int kDpi = 1200;  // as the PDF printer
}  // namespace

class TextRecorder::Engine : public QPaintEngine {
public:
    // The engine writes into the recorder's vector through a reference and owns nothing.
    explicit Engine(std::vector<Drawn>& drawn) : QPaintEngine(AllFeatures), drawn_(drawn) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // p is on the baseline, so the top is ascent above it and the height covers ascent plus
        // descent.
        const QRectF extent(p.x(), p.y() - item.ascent(), item.width(),
                            item.ascent() + item.descent());
        const QPainter* drawing = painter();
        drawn_.push_back(
            {item.text(), extent, drawing->hasClipping() ? drawing->clipBoundingRect() : QRectF()});
    }
    Type type() const override { return User; }

private:
    std::vector<Drawn>& drawn_;
};

// Only width is checked: with a clip from 100 to 200, a text starting at 99.6 is whole and one
// starting at 99.4 is cut.
bool TextRecorder::Drawn::Cut() const {
    // Half a pixel for the rounding of glyph positions.
    return !clip.isEmpty() &&
           (extent.left() < clip.left() - 0.5 || extent.right() > clip.right() + 0.5);
}

// drawn_ is declared before engine_, so the vector exists before the engine takes a reference to
// it.
TextRecorder::TextRecorder() : engine_(std::make_unique<Engine>(drawn_)) {}
TextRecorder::~TextRecorder() = default;

QPaintEngine* TextRecorder::paintEngine() const {
    return engine_.get();
}

int TextRecorder::metric(PaintDeviceMetric metric) const {
    switch (metric) {
        case PdmWidth: return kWidth;
        case PdmHeight: return kHeight;
        // Integer arithmetic: 20000 × 254 / 12000 = 423 mm; height gives 30000 × 254 / 12000 = 635
        // mm.
        case PdmWidthMM: return kWidth * 254 / (kDpi * 10);
        case PdmHeightMM: return kHeight * 254 / (kDpi * 10);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return kDpi;
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7FFFFFFF;
        case PdmDevicePixelRatio: return 1;
        // With a pixel ratio of 1, the scaled ratio is the scale factor itself.
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        // Any other metric is reported as 0.
        default: return 0;
    }
}

}  // namespace varelo::test
