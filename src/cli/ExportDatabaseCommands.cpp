// varelo-cli export database|vse: the SQLite database and the VSE file of a measurement file.
// Options left out take the stored settings as the desktop program's dialogs would; nothing is
// stored.
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/CommandTable.h"
#include "cli/Arguments.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/ExportSupport.h"
#include "export/AccessExport.h"
#include "export/AccessNames.h"
#include "export/ExportSource.h"
#include "export/VseExport.h"
#include "measurement/MeasurementChannel.h"
#include "measurement/TimeJson.h"
#include "platform/Json.h"
#include "timeplot/ChannelSelection.h"
#ifdef VARELO_HAVE_GUI_PRINT
#include "gui/print/PrintToPdf.h"
#endif

namespace varelo {

namespace {

// Without the header dialog a text column the configuration leaves open takes the job's title
// when that is a valid name, else its key.
void NameOpenHeaderColumns(HeaderTableConfiguration& header) {
    // A column with fixedText keeps its text unchanged, even when that text is not a valid name.
    for (int i = 0; i < HeaderTableConfiguration::kTexts; ++i) {
        std::string& name = header.columns[size_t(i)];
        if (!header.fixedText[size_t(i)] && !IsValidAccessName(name))
            name = kHeaderColumnKeys[size_t(i)];
    }
}

// Lists each configured table with its column names. When a header table is written, it is
// appended with its name only.
void TablesJson(Json& j, const AccessExportPlan& plan) {
    Json tables = Json::array();
    for (const AccessTableSpec& table : plan.configuration.tables) {
        Json columns = Json::array();
        for (const AccessColumnSpec& column : table.columns)
            columns.push_back(column.name);
        tables.push_back({{"name", table.name}, {"columns", std::move(columns)}});
    }
    if (plan.withHeader) tables.push_back({{"name", plan.header.name}});
    j["tables"] = std::move(tables);
}

// Reads the options, opens the document, finds the configuration file, prepares the plan and
// writes the database.
int Database(CliContext& context, Arguments& args) {
    ExportCommon c;
    ReadExportCommon(args, c);
    auto config = args.Value("config");
    const bool header = args.Flag("header-table");
    int status = kExitOk;
    auto doc = OpenExportDocument(context, args, c, cmd::kExportDatabase, "intervals", status);
    if (!doc) return status;
    // Without --config, the configuration file is chosen from the settings and the measurement's
    // function letter. This is why the document must be open first.
    const std::string configFile =
        config ? *config : InitialAccessConfigFile(context.AppSettings(), doc->MeasurementLetter());
    // This check follows the opening of the document, so a read measurement can still end in
    // kExitUsage.
    if (configFile.empty()) {
        std::fprintf(stderr, "varelo-cli: name the configuration file with --config\n");
        return kExitUsage;
    }
    AccessExportPlan plan;
    if (!PrepareAccessExport(*doc, configFile, header, context.Ui(), plan)) return kExitFailed;
    if (header) NameOpenHeaderColumns(plan.header);
    ExportResult result;
    result.written = WriteAccessDatabase(c.output, plan, *doc, context.Ui());
    // The row count is every interval of the document. The channel count adds up the columns of
    // the configured tables and leaves out the header table.
    result.rows = doc->Data().intervals.size();
    for (const AccessTableSpec& table : plan.configuration.tables)
        result.channels += table.columns.size();
    return ReportExport(c, result, [&plan](Json& j) { TablesJson(j, plan); });
}

// The channels a VSE export takes: those named, all offered, or the stored export list as the
// channel dialog would start.
bool VseChannels(const std::vector<std::string>& named, bool all, const CVamor800Doc& doc,
                 Settings& settings, std::vector<int>& channels) {
    // The selection offers only quantities that IsVseQuantity accepts. The named list is checked
    // the same way.
    ChannelSelectionSetup setup(doc.Data().job);
    setup.layout = ChannelLayout::kExport;
    setup.availability = doc.Availability();
    setup.functionLetter = doc.MeasurementLetter();
    setup.offerOnly = IsVseQuantity;
    ChannelSelection selection(setup, settings);
    if (all) {
        selection.RemoveAll();
        selection.AddAll();
    }
    // The selection's channels are taken first and replaced only when channels were named.
    channels = selection.Chosen();
    if (named.empty()) return true;
    channels.clear();
    for (const std::string& text : named) {
        int id = 0;
        CMeasurementChannel channel;
        // An identifier passes when it parses, when its last three digits form a VSE quantity
        // (1305 gives 305), when it sets up a channel, and when the measurement has it. sscanf
        // also accepts trailing text, so "1305x" reads as 1305. The first failure ends the check.
        if (std::sscanf(text.c_str(), "%d", &id) != 1 || !IsVseQuantity(id % 1000) ||
            !channel.SetupChannel(id) || !channel.IsAvailable(doc.Availability())) {
            std::fprintf(stderr,
                         "varelo-cli: channel %s is no voltage harmonic, interharmonic "
                         "or THD of this measurement\n",
                         text.c_str());
            return false;
        }
        channels.push_back(id);
    }
    return true;
}

void MaximaJson(Json& j, const std::vector<VseMaximum>& maxima) {
    Json list = Json::array();
    for (const VseMaximum& m : maxima) {
        // Maxima that were not found are left out, so the list can be shorter than the channel
        // list.
        if (!m.found) continue;
        list.push_back({{"channel", m.channelId}, {"value", m.value}, {"time", TimeJson(m.time)}});
    }
    j["maxima"] = std::move(list);
}

// Returns true only when the PDF was printed. Builds without the GUI print support always report
// failure here.
bool PrintProtocol(CliContext& context, const VseProtocol& protocol, const std::string& name,
                   const std::string& output) {
#ifdef VARELO_HAVE_GUI_PRINT
    if (PrintVseProtocolToPdf(protocol, name, output, context.AppSettings(), context.Ui()))
        return true;
    std::fprintf(stderr, "varelo-cli: the protocol %s was not written\n", output.c_str());
#else
    (void)context, (void)protocol, (void)name, (void)output;
    std::fprintf(stderr, "varelo-cli: this build prints no protocol\n");
#endif
    return false;
}

int Vse(CliContext& context, Arguments& args) {
    ExportCommon c;
    ReadExportCommon(args, c);
    VseRequest request;
    request.path = c.output;
    request.settings = LoadVseSettings(context.AppSettings());
    // The integer is converted to the unsigned EW number, and the option's range is 0 to
    // kMaxEwNumber.
    if (auto ew = args.Int("ew")) request.settings.ewNumber = unsigned(*ew);
    if (auto location = args.Int("location")) request.settings.location = *location;
    if (auto transformer = args.Int("transformer")) request.settings.transformer = *transformer;
    auto protocol = args.Value("protocol");
    const std::vector<std::string> named = args.Values("channel");
    const bool all = args.Flag("all-channels");
    // The conflict is recorded before opening, so OpenExportDocument returns kExitUsage for it.
    if (!named.empty() && all) args.Fail("--channel and --all-channels exclude each other");
    int status = kExitOk;
    auto doc = OpenExportDocument(context, args, c, cmd::kExportVse, "harmonics", status);
    if (!doc) return status;
    // Channels are checked only after opening, because availability comes from the document.
    if (!VseChannels(named, all, *doc, context.AppSettings(), request.channels)) return kExitUsage;
    const ExportSource source = ExportSource::Of(*doc);
    std::vector<VseMaximum> maxima;
    const ExportResult result = ExportVse(source, request, ExportCodePage(), context.Ui(), maxima);
    // The protocol is printed only after a successful export. If printing fails, the exit status
    // is kExitFailed, although the VSE file has been written. The protocol is given the export
    // path as its name and the --protocol path as its output.
    if (result.written && protocol &&
        !PrintProtocol(context, BuildVseProtocol(source, c.file, request, maxima), c.output,
                       *protocol))
        return kExitFailed;
    return ReportExport(c, result, [&maxima](Json& j) { MaximaJson(j, maxima); });
}

// Each entry holds the name, usage text, description, handler, options and an example.
const Command kCommands[] = {
    {"export database",
     "export database FILE --output OUT.sqlite [--config C.ini] [--header-table] [--force] "
     "[--json]",
     "the interval data as an SQLite database laid out by a configuration file", Database,
     OutputOptions("OUT.sqlite") +
         std::vector<Option>{
             ValueOption("config", "C.ini", "the configuration file of the tables and columns"),
             FlagOption("header-table", "a table of the measurement's header as well")},
     "export database week.VXM --output week.sqlite --header-table"},
    {"export vse",
     "export vse FILE --output OUT.OSM [--ew N] [--location 0-7] [--transformer 0-12] "
     "[--channel ID ...|--all-channels] [--protocol OUT.pdf] [--force] [--json]",
     "the largest voltage harmonics, interharmonics and THD as a VSE file", Vse,
     OutputOptions("OUT.OSM") +
         std::vector<Option>{
             IntOption("ew", "N", 0, int(VseSettings::kMaxEwNumber), "the EW number"),
             IntOption("location", "0-7", 0, 7, "the measuring location, as in the dialog"),
             IntOption("transformer", "0-12", 0, 12, "the transformer, as in the dialog"),
             ListOption("channel", "ID", "a channel to export, such as 1305 (repeat for more)"),
             FlagOption("all-channels", "every channel the file format takes"),
             ValueOption("protocol", "OUT.pdf", "print the export protocol into this PDF file")},
     "export vse week.VXM --output week.OSM --ew 12 --location 2"},
};

}  // namespace

// The span refers to this file's static command array.
std::span<const Command> ExportDatabaseCommands() {
    return kCommands;
}

}  // namespace varelo
