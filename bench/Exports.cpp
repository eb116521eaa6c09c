// The exports of a one-year function A measurement (52,560 intervals), in the same run as their
// yardsticks:
// - R: reading the measurement file;
// - S: the sqlite3 program creating the same table and importing a CSV file of the same rows.
// Goals: the database export of every offered channel at most 1.0 x S, the ASCII interval export
// of them (semicolon) at most 0.75 x S, the Spanish report at most 4 x R, the VSE export of every
// offered channel at most 2 x R, the PQDIF export of every mapped channel faster than the ASCII
// interval export of the same channels.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/AppOptions.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "document/Vamor800Doc.h"
#include "export/AccessExport.h"
#include "export/AsciiExport.h"
#include "export/ExportSource.h"
#include "export/NumberText.h"
#include "export/SpanishReport.h"
#include "export/VseExport.h"
#include "export/pqdif/PqdifChannelMap.h"
#include "export/pqdif/PqdifExport.h"
#include "measurement/MeasurementChannel.h"
#include "platform/Database.h"
#include "platform/SettingsStore.h"
#include "timeplot/ChannelSelection.h"

namespace varelo {
namespace {

// The folder of the year file; the settings, script, CSV and every export file of these benchmarks
// are written there.
std::string Folder() {
    return std::filesystem::path(bench::YearFile()).parent_path().string();
}

// Every channel "> >" offers for the year, as the export channel selection gives them.
std::vector<int> AllChannels(const CVamor800Doc& doc, Settings& settings,
                             std::function<bool(int)> only = {}) {
    ChannelSelectionSetup setup(doc.Data().job);
    setup.layout = ChannelLayout::kExport;
    setup.availability = doc.Availability();
    setup.functionLetter = doc.MeasurementLetter();
    // An empty function sets no filter; the VSE benchmark passes IsVseQuantity to narrow the
    // offer.
    setup.offerOnly = std::move(only);
    ChannelSelection selection(setup, settings);
    // Clearing the selection before adding everything makes the result independent of whatever
    // selection it started with.
    selection.RemoveAll();
    selection.AddAll();
    return selection.Chosen();
}

// Opens the year once and prepares everything the exports and the sqlite3 yardstick share.
struct OpenedYear {
    OpenedYear() : store(Folder() + "/export-bench.conf"), settings(store) {
        FindDefaultLimitFile(settings, DataFolder());
        doc = std::make_unique<CVamor800Doc>(settings, ui, options);
        doc->OpenFile(bench::YearFile());
        channels = AllChannels(*doc, settings);
        // The single table has to be in the plan before WriteSqliteInput, which reads `tables[0]`.
        plan.configuration.tables.push_back(Table());
        WriteSqliteInput();
    }

    AccessTableSpec Table() const {
        // A Time column (channel -1) and then one single-precision column per chosen channel,
        // named after its id; for example, channel 1011 gives "C1011".
        AccessTableSpec table{"Intervals", {{"Time", FieldType::kDate, -1, ColumnFill::kValue}}};
        for (int id : channels)
            table.columns.push_back(
                {"C" + std::to_string(id), FieldType::kSingle, id, ColumnFill::kValue});
        return table;
    }

    // The same table as the export makes, and a CSV file of the same rows for sqlite3.
    void WriteSqliteInput() {
        // The columns are taken from the plan so that sqlite3 creates the same schema as the
        // database export.
        std::vector<DatabaseColumn> columns;
        for (const AccessColumnSpec& c : plan.configuration.tables[0].columns)
            columns.push_back({c.name, c.type, true});
        std::ofstream script(Folder() + "/export-bench.sql");
        // The script creates the table and then uses the shell's `.mode csv` and `.import` to load
        // the CSV into it.
        script << Database::CreateTableSql("Intervals", columns) << ";\n.mode csv\n.import "
               << Folder() << "/export-bench.csv Intervals\n";
        // One channel object per chosen id, set up once outside the row loop, so each row only
        // computes values.
        std::vector<CMeasurementChannel> setups(channels.size());
        for (size_t c = 0; c < channels.size(); ++c)
            setups[c].SetupChannel(channels[c]);
        std::ofstream csv(Folder() + "/export-bench.csv");
        std::string line;
        // Each row is the interval's time text followed by one value per channel, in the same
        // order as the table's columns.
        for (const CIntervalRecord& r : doc->Data().intervals) {
            line = r.DateTime.FileText();
            for (const CMeasurementChannel& channel : setups) {
                line += ',';
                AppendValue(line, channel.ChannelValue(r, doc->Data().intervals.Scaling()), 4);
            }
            csv << line << '\n';
        }
    }

    // `store` is declared before `settings`, so it is constructed first; `settings` is bound to it
    // in the constructor, and swapping these two fields would hand `settings` an unconstructed
    // store.
    SettingsStore store;
    Settings settings;
    SilentUserInterface ui;
    AppOptions options;
    std::unique_ptr<CVamor800Doc> doc;
    std::vector<int> channels;
    AccessExportPlan plan;
};

// The static is built on the first call and shared by all later benchmarks. Each benchmark calls
// this before its timed loop, so opening the year stays outside the measurement.
OpenedYear& Year() {
    static OpenedYear year;
    return year;
}

void BM_ReadYear_R(benchmark::State& state) {
    for (auto _ : state) {
        MeasurementData data;
        if (!ReadMeasurementFile(bench::YearFile(), data)) state.SkipWithError("not read");
    }
}

void BM_Sqlite3Import_S(benchmark::State& state) {
    // Called only to make sure the script and the CSV exist before the timed command runs.
    Year();
    const std::string db = Folder() + "/export-bench-import.sqlite";
    const std::string command =
        "sqlite3 " + db + " < " + Folder() + "/export-bench.sql > /dev/null 2>&1";
    for (auto _ : state) {
        // Each import starts from no database, rather than adding to the table of the previous
        // iteration.
        std::filesystem::remove(db);
        if (std::system(command.c_str()) != 0) state.SkipWithError("sqlite3 failed");
    }
}

void BM_DatabaseExport(benchmark::State& state) {
    OpenedYear& year = Year();
    const std::string path = Folder() + "/export-bench.sqlite";
    for (auto _ : state)
        if (!WriteAccessDatabase(path, year.plan, *year.doc, year.ui))
            state.SkipWithError("not written");
    state.counters["channels"] = double(year.channels.size());
}

void BM_SpanishReport(benchmark::State& state) {
    OpenedYear& year = Year();
    for (auto _ : state)
        if (!ExportSpanishReport(year.doc->Data(), {Folder() + "/export-bench-es.ASC"}, year.ui)
                 .written)
            state.SkipWithError("not written");
}

void BM_VseExport(benchmark::State& state) {
    OpenedYear& year = Year();
    VseRequest request;
    request.path = Folder() + "/export-bench.OSM";
    // Only VSE quantities are offered, so the `channels` counter here can be smaller than in the
    // database export.
    request.channels = AllChannels(*year.doc, year.settings, IsVseQuantity);
    const ExportSource source = ExportSource::Of(*year.doc);
    std::vector<VseMaximum> maxima;
    for (auto _ : state)
        if (!ExportVse(source, request, 1252, year.ui, maxima).written)
            state.SkipWithError("not written");
    state.counters["channels"] = double(request.channels.size());
}

void AsciiExport(benchmark::State& state, const std::vector<int>& channels) {
    OpenedYear& year = Year();
    IntervalExportRequest request;
    request.target.format.delimiter = 4;
    request.target.path = Folder() + "/export-bench.ASC";
    request.channels = channels;
    // The job's measured start and stop cover the whole year.
    request.start = year.doc->Data().job.MeasStartMeasured;
    request.end = year.doc->Data().job.MeasStopMeasured;
    const ExportSource source = ExportSource::Of(*year.doc);
    for (auto _ : state)
        if (!ExportIntervals(source, request, year.ui).written) state.SkipWithError("not written");
    state.counters["channels"] = double(channels.size());
    // This is the size of the file written by the last iteration.
    state.counters["bytes"] = double(std::filesystem::file_size(request.target.path));
}

// The ASCII yardstick and the PQDIF run both use this list, so their times compare the same
// channels.
std::vector<int> PqdifChannels() {
    return pqdif::MappedChannels(Year().doc->Availability(), true);
}

void BM_AsciiIntervalExport(benchmark::State& state) {
    AsciiExport(state, Year().channels);
}

// The yardstick of the PQDIF export: the same channels as ASCII.
void BM_AsciiExportOfPqdifChannels(benchmark::State& state) {
    AsciiExport(state, PqdifChannels());
}

void BM_PqdifExport(benchmark::State& state) {
    OpenedYear& year = Year();
    PqdifExportRequest request;
    request.path = Folder() + "/export-bench.pqd";
    request.channels = PqdifChannels();
    request.start = year.doc->Data().job.MeasStartMeasured;
    request.end = year.doc->Data().job.MeasStopMeasured;
    // Arg(0) runs uncompressed and Arg(1) compressed.
    request.compress = state.range(0) != 0;
    const ExportSource source = ExportSource::Of(*year.doc);
    PqdifExportResult result;
    for (auto _ : state) {
        result = ExportPqdif(source, request);
        if (!result.written) state.SkipWithError("not written");
    }
    state.counters["channels"] = double(request.channels.size());
    // This is the size reported by the last iteration's result.
    state.counters["bytes"] = double(result.bytes);
}

BENCHMARK(BM_ReadYear_R)->Unit(benchmark::kMillisecond)->MinTime(2);
// The slow whole-file runs are limited to three iterations; the others use a minimum time of 2 s.
BENCHMARK(BM_Sqlite3Import_S)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DatabaseExport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AsciiIntervalExport)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AsciiExportOfPqdifChannels)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PqdifExport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SpanishReport)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_VseExport)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
}  // namespace varelo

BENCHMARK_MAIN();
