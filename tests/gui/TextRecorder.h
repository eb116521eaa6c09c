#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

namespace varelo::test {

// A paint device that keeps every text drawn on it, where it went and the clip it went under,
// so that a test can tell a text cut off by its cell from one drawn whole.
class TextRecorder : public QPaintDevice {
public:
    struct Drawn {
        QString text;
        QRectF extent;
        QRectF clip;  // empty: none

        // Whether the clip cuts off part of the text's width.
        bool Cut() const;
    };

    TextRecorder();
    ~TextRecorder() override;

    const std::vector<Drawn>& Texts() const { return drawn_; }
    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    class Engine;
    std::vector<Drawn> drawn_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace varelo::test
