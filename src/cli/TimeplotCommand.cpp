// varelo-cli timeplot: what a level-time diagram of a measurement shows, as JSON: its window,
// the curves' ranges and limit line, the energy of the power curves and the recording gaps.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "app/AppOptions.h"
#include "cli/Arguments.h"
#include "cli/AuditJson.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/CurveOptions.h"
#include "document/Vamor800Doc.h"
#include "measurement/MeasurementChannel.h"
#include "measurement/TimeJson.h"
#include "platform/Json.h"
#include "timeplot/CurveData.h"
#include "timeplot/CurvePath.h"
#include "timeplot/DiagramState.h"
#include "timeplot/LimitLine.h"
#include "timeplot/TimePeriodTable.h"

namespace varelo {

namespace {

// Times in the data are seconds since data.Origin(), so the window is turned into those seconds
// once here and used both for the energy and for choosing gaps.
void WriteJson(const CVamor800Doc& doc, const DiagramState& state, const CurveData& data,
               const CurveOptions& choices) {
    const TimeAxis& axis = state.Axis();
    const int64_t start = axis.WindowStart().SecondsSince(data.Origin());
    const int64_t end = axis.WindowEnd().SecondsSince(data.Origin());
    Json j = Json::object();
    j["audit"] = AuditJson(doc);
    j["period"] = axis.Period();
    j["label"] = TimePeriodLabel(axis.Period());
    j["windowStart"] = TimeJson(axis.WindowStart());
    j["windowEnd"] = TimeJson(axis.WindowEnd());
    j["scaling"] = state.ScalingMode();
    Json curves = Json::array();
    for (int i = 0; i < state.CurveCount(); ++i) {
        const Curve& curve = state.Curves()[size_t(i)];
        // A channel is set up from the curve's id only to get its display name for the
        // measurement's job.
        CMeasurementChannel channel;
        channel.SetupChannel(curve.channelId);
        Json c = {{"channel", curve.channelId},
                  {"name", channel.ChannelName(doc.Data().job)},
                  {"bottom", state.Range(i).bottom},
                  {"top", state.Range(i).top}};
        // Only the curve chosen for the limit line gets a limit object, and its lower value is
        // present only for a two-sided line.
        if (i == state.LimitCurve()) {
            const LimitLine line =
                LimitLine::For(curve.channelId, state.LimitBand(),
                               {doc.Limits(), doc.Data().job, QuantitySettings::Current()});
            Json limit = {{"defined", line.defined}, {"upper", line.upper}};
            if (line.twoSided) limit["lower"] = line.lower;
            c["limit"] = std::move(limit);
        }
        // Energy is reported only when --energy was given and the curve is a power curve;
        // WindowEnergy fills negative and positive for the window's seconds.
        if (choices.energy && curve.power) {
            double negative = 0, positive = 0;
            WindowEnergy(data, i, start, end, negative, positive);
            c["energy"] = {{"negative", negative}, {"positive", positive}};
        }
        curves.push_back(std::move(c));
    }
    j["curves"] = std::move(curves);
    Json gaps = Json::array();
    for (size_t i = 0; i < data.Size(); ++i) {
        if (!data.GapBefore(i)) continue;
        const int64_t t = data.Times()[i];
        // A gap is listed when the interval before its record overlaps the window. With a 600 s
        // interval and a window from 0 to 3600, t = 3600 is listed (3000 < 3600), while t = 4200
        // and t = 0 are not.
        if (t <= start || t - data.IntervalSeconds() >= end) continue;
        CTimeStamp at = data.Origin();
        at.AddSeconds(t);  // the record after the gap, as its time
        gaps.push_back(TimeJson(at));
    }
    j["gaps"] = std::move(gaps);
    std::printf("%s\n", JsonText(j).c_str());
}

int Timeplot(CliContext& context, Arguments& args) {
    const bool json = args.Flag("json");
    CurveOptions choices = ReadCurveOptions(args);  // first: their values are no file names
    // Without an application, the channels must number 1 to kMaxCurves; with an application, no
    // channel count is checked here.
    if (!choices.application &&
        (choices.channels.empty() || choices.channels.size() > size_t(kMaxCurves)))
        args.Fail("name one to nine channels with --channel, or an application with --aoa");
    if (choices.application && choices.scaling > 0)
        args.Fail("--scaling does not go with --aoa, whose ranges are manual");
    auto files = args.Positionals();
    if (files.size() != 1) args.Fail("name one measurement file");
    // JSON is the only output, so a run without --json is a usage error, reported together with
    // the others.
    if (!json) args.Fail("timeplot writes --json");
    if (!args.Problems().empty()) return kExitUsage;

    CVamor800Doc doc(context.AppSettings(), context.Ui(), AppOptions::Instance());
    context.Ui().SetEvaluationPeriod({}, {});
    if (!doc.OpenFile(files[0])) return kExitFailed;
    const CIntervalList& intervals = doc.Data().intervals;
    // The time axis below is built from the first and last interval, so an empty list cannot give
    // a diagram.
    if (intervals.empty()) {
        std::fprintf(stderr, "varelo-cli: the measurement holds no intervals\n");
        return kExitFailed;
    }
    // Resolving the application needs the open document, and it runs before the axis and curves
    // are set up from choices.
    if (choices.application && !ResolveApplication(context, doc, choices)) return kExitFailed;
    DiagramState state(
        TimeAxis(intervals.front().DateTime, intervals.back().DateTime, doc.GetIntervalLength()));
    // The start is set before the period, and SetPeriod is told whether no start was given.
    if (choices.start) state.Axis().SetWindowStart(*choices.start);
    state.Axis().SetPeriod(choices.period > 0 ? choices.period : kMeasurementPeriod,
                           !choices.start);
    state.SetCurves(choices.channels);
    state.SetScalingMode(choices.scaling > 0 ? choices.scaling : kScaleMeasuringRange);
    // Manual ranges switch the scaling to manual, whatever --scaling said; range i belongs to the
    // i-th curve.
    if (!choices.ranges.empty()) {
        state.SetScalingMode(kScaleManual);
        for (size_t i = 0; i < choices.ranges.size(); ++i)
            state.SetRange(int(i), choices.ranges[i]);
    }
    state.ChooseAxisCurvesAfresh();
    std::vector<CMeasurementChannel> channels(choices.channels.size());
    for (size_t i = 0; i < channels.size(); ++i) {
        channels[i].SetupChannel(choices.channels[i]);
        // Each channel gets the document's Plt before CurveData reads the channels.
        channels[i].plt = doc.Plt();
    }
    CurveData data;
    data.Build(intervals, channels, QuantitySettings::Current(), doc.GetIntervalLength());
    // ComputeRanges gets two lookups by channel id: the document's measuring range, and the
    // extremes in the data of the first curve with that id, which return false when no curve has
    // it.
    state.ComputeRanges(
        {[&doc](int id, double& begin, double& end) { doc.MeasuringRange(id, begin, end); },
         [&](int id, double& minimum, double& maximum) {
             for (int i = 0; i < state.CurveCount(); ++i) {
                 if (state.Curves()[size_t(i)].channelId == id)
                     return data.Extremes(i, minimum, maximum);
             }
             return false;
         }});
    state.SetLimitLine(choices.limitCurve, choices.limitBand);
    WriteJson(doc, state, data, choices);
    return kExitOk;
}

const Command kCommands[] = {
    {"timeplot",
     "timeplot FILE --channel ID ... [--period N] [--start DATE] [--scaling 1|2] "
     "[--limit-line ID[:BAND]] [--energy] --json | timeplot FILE --aoa GROUP/APP "
     "[--phase L1|L2|L3|all|mixed] [--aoa-file F.aoa] [--period N] [--start DATE] --json",
     "what a level-time diagram of a measurement shows", Timeplot,
     CurveOptionList() +
         std::vector<Option>{IntOption("scaling", "1|2", 1, 2, "the scaling of the value axis"),
                             JsonOption("print the diagram's curves as JSON (required)")},
     "timeplot week.VXM --channel 1011 --channel 2011 --json"},
};

}  // namespace

std::span<const Command> TimeplotCommands() {
    return kCommands;
}

}  // namespace varelo
