// Redrawing the level-time diagram of a generated year of function A (52,560 intervals with
// three recording gaps): nine curves with energy and a filled limit line into a 1920 x 1080 image,
// over the whole measurement (also into 900 x 600, where the legend wraps), after a scroll step
// in the 7-day period and after a zoom. Goal: a redraw within one 60-Hz frame (16 ms) on one
// core. Also reported: the same drawing without decimation, the curve column builds (none on
// scroll or zoom), the voltage cumulative frequency (< 1 s) and the work of one online tick on a
// full list of 1000 records (columns read again, the whole window drawn: goal within one frame,
// 16 ms, so that a tick never needs a partial redraw).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "BenchSupport.h"
#include "app/AppOptions.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "document/Vamor800Doc.h"
#include "evaluation/CumulativeFrequency.h"
#include "gui/timeplot/PzdView.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "timeplot/TimePeriodTable.h"

namespace varelo {
namespace {

const std::vector<int> kCurves = {1011, 2011, 3011, 1031, 2031, 3031, 1067, 1084, 1305};

// The year file without the intervals `drop` names by index, written once beside it.
std::string CutYear(const std::string& name, const std::function<bool(size_t)>& drop) {
    const std::string file =
        std::filesystem::path(bench::YearFile()).parent_path().string() + "/" + name;
    if (std::filesystem::exists(file)) return file;
    MeasurementData data;
    ReadMeasurementFile(bench::YearFile(), data);
    size_t index = 0;
    data.intervals.RemoveIf([&](const CIntervalRecord&) { return drop(index++); });
    data.job.NrInterval = uint32_t(data.intervals.size());
    WriteMeasurementFile(file, data);
    return file;
}

// The year with three recording gaps.
std::string GappyYear() {
    return CutYear("year-gaps.VXM",
                   [](size_t i) { return i == 100 || (i >= 20000 && i < 20500) || i == 40000; });
}

// The first 1000 intervals of the year: as many records as an online document keeps.
std::string ThousandRecords() {
    return CutYear("thousand.VXM", [](size_t i) { return i >= 1000; });
}

struct Diagram {
    SettingsStore store{std::filesystem::path(bench::YearFile()).parent_path().string() +
                        "/diagram-bench.conf"};
    Settings settings{store};
    SilentUserInterface ui;
    AppOptions options;
    CVamor800Doc doc{settings, ui, options};
    std::unique_ptr<CPzdView> view;

    Diagram() {
        FindDefaultLimitFile(settings, DataFolder());
        settings.Write(setting::TimePeriod, kMeasurementPeriod);
        if (!doc.OpenFile(GappyYear())) return;
        doc.HandOverChannels(kCurves, {}, true);
        view.reset(CPzdView::Create({&doc, &settings, &options, &ui}, nullptr));
        view->RunCommand(33044);           // energy
        view->State().SetLimitLine(0, 0);  // V average L1 against its 95 % band, filled
    }
};

Diagram& Shared() {
    static Diagram diagram;
    return diagram;
}

void Draw(benchmark::State& state, bool decimate, const std::function<void(CPzdView&)>& setUp,
          QSize size = QSize(1920, 1080)) {
    Diagram& d = Shared();
    if (!d.view) return state.SkipWithError("the year did not open");
    setUp(*d.view);
    const int builds = d.view->Data().Builds();
    QImage image(size, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        d.view->PaintDiagram(painter, QRectF(QPointF(0, 0), size), PaintOptions(), decimate);
    }
    state.counters["column builds"] = d.view->Data().Builds() - builds;
}

void WholeMeasurement(CPzdView& view) {
    view.RunCommand(33145);
}
void ScrollStep(CPzdView& view) {
    view.RunCommand(33141);
    view.RunCommand(33159);
}
void Zoomed(CPzdView& view) {
    view.RunCommand(33145);
    view.State().Zoom({600, 300, 500, 400}, {140, 80, 1640, 900});
}

void BM_RedrawMeasurementPeriod(benchmark::State& s) {
    Draw(s, true, WholeMeasurement);
}
void BM_RedrawMeasurementPeriodUndecimated(benchmark::State& s) {
    Draw(s, false, WholeMeasurement);
}
void BM_RedrawAfterScrollStep7Days(benchmark::State& s) {
    Draw(s, true, ScrollStep);
}
void BM_RedrawAfterZoom(benchmark::State& s) {
    Draw(s, true, Zoomed);
}
// A window of 900 x 600, where the energies make the legend wrap.
void BM_RedrawMeasurementPeriodWrappedLegend(benchmark::State& s) {
    Draw(s, true, WholeMeasurement, QSize(900, 600));
}
BENCHMARK(BM_RedrawMeasurementPeriod)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawMeasurementPeriodWrappedLegend)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawMeasurementPeriodUndecimated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawAfterScrollStep7Days)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawAfterZoom)->Unit(benchmark::kMillisecond);

void BM_VoltageCumulativeFrequency(benchmark::State& state) {
    Diagram& d = Shared();
    if (!d.view) return state.SkipWithError("the year did not open");
    for (auto _ : state) {
        auto channels = ComputeCumulativeFrequency(CumulativeView::kVoltage,
                                                   d.doc.CumulativeFrequencyInput(), 5, 95);
        benchmark::DoNotOptimize(channels.data());
    }
}
BENCHMARK(BM_VoltageCumulativeFrequency)->Unit(benchmark::kMillisecond);

void BM_OnlineTickThousandRecords(benchmark::State& state) {
    Diagram& d = Shared();
    CVamor800Doc doc{d.settings, d.ui, d.options};
    if (!doc.OpenFile(ThousandRecords())) return state.SkipWithError("the records did not open");
    doc.HandOverChannels(kCurves, {}, true);
    std::unique_ptr<CPzdView> view(
        CPzdView::Create({&doc, &d.settings, &d.options, &d.ui}, nullptr));
    QImage image(1920, 1080, QImage::Format_RGB32);
    for (auto _ : state) {
        view->OnDocumentUpdate();
        image.fill(Qt::white);
        QPainter painter(&image);
        view->PaintDiagram(painter, QRectF(0, 0, 1920, 1080), PaintOptions());
    }
}
BENCHMARK(BM_OnlineTickThousandRecords)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varelo

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
