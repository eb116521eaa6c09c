// varelo-cli library add|list|report|trend|remove: evaluated measurements kept in one store, an
// SQLite file by default or a PostgreSQL database, and answered by site, period and verdict.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/AppOptions.h"
#include "app/Settings.h"
#include "cli/Arguments.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "cli/CsvText.h"
#include "library/LibraryBatch.h"
#include "library/LibraryConnection.h"
#include "library/LibraryLocation.h"
#include "library/MeasurementLibrary.h"
#include "platform/Json.h"
#include "platform/Paths.h"
#include "platform/Sha256.h"

namespace varelo {

namespace {

// The progress bar's width in characters.
constexpr int kBarWidth = 40;

// The store --store names, else the set one; a usage problem for an address whose store
// would vanish with the program (an unset variable, ":memory:"): nothing added there is kept.
std::string StoreAddress(CliContext& context, Arguments& args) {
    // A usage problem recorded by Fail still returns the address; callers stop only after checking
    // Problems.
    const auto store = args.Value("store");
    if (!store) return LibraryStoreAddress(context.AppSettings());
    if (IsThrowawayAddress(*store))
        args.Fail("--store \"" + *store +
                  "\" keeps nothing; name an SQLite file or a postgresql:// address");
    return *store;
}

// A store that is only asked must exist: a mistyped path makes nothing.
std::unique_ptr<MeasurementLibrary> OpenStore(const std::string& address, StoreOpening opening) {
    // Only an SQLite path opened as existing is checked on disk; a PostgreSQL address, or a store
    // being created, goes straight to MeasurementLibrary::Open.
    if (opening == StoreOpening::kExisting && !IsPostgresAddress(address) &&
        !std::filesystem::exists(address)) {
        std::fprintf(stderr, "varelo-cli: no library at %s\n", address.c_str());
        return nullptr;
    }
    std::string error;
    std::unique_ptr<MeasurementLibrary> library = MeasurementLibrary::Open(address, error, opening);
    // The address is printed as ShownAddress renders it, not as given.
    if (!library)
        std::fprintf(stderr, "varelo-cli: the library %s cannot be opened: %s\n",
                     ShownAddress(address).c_str(), error.c_str());
    return library;
}

// The period options into a filter; false after a malformed date.
bool ReadPeriod(Arguments& args, LibraryFilter& filter) {
    // Both dates are checked even after the first one fails, so each malformed date is reported; a
    // bad date leaves its filter bound unset.
    bool fine = true;
    for (const char* name : {"from", "to"}) {
        const auto text = args.Value(name);
        if (!text) continue;
        CTimeStamp t;
        if (!ParseDate(*text, t)) {
            args.Fail(std::string("--") + name + " takes a date YYYY-MM-DD [HH:MM[:SS]]");
            fine = false;
            continue;
        }
        (std::string(name) == "from" ? filter.from : filter.to) = t;
    }
    return fine;
}

// The limit file of "add": --limits, a shipped limit set by name, or the set one.
std::optional<std::string> LimitFileOf(CliContext& context, Arguments& args) {
    // Returns none only after a usage problem, so Add may dereference the result once Problems is
    // empty.
    if (auto file = LimitFileArgument(args)) return file;
    if (!args.Problems().empty()) return std::nullopt;
    return context.AppSettings().ReadString(setting::LimitFile);
}

// The limit set a list or report keeps to, by the SHA-256 of its file: --limits, --limit-set,
// else (with fallBack) the set limit file. Empty for every set; none after a usage problem or
// when the file cannot be read.
std::optional<std::string> LimitShaOf(CliContext& context, Arguments& args, bool fallBack) {
    // List passes no fallback, so an empty digest there means every limit set; Report falls back
    // to the set limit file. An unreadable file becomes a usage problem.
    std::optional<std::string> file = LimitFileArgument(args);
    if (!args.Problems().empty()) return std::nullopt;
    if (!file && !fallBack) return std::string();
    if (!file) file = context.AppSettings().ReadString(setting::LimitFile);
    const std::optional<std::string> sha = FileSha256(*file);
    if (!sha) args.Fail("the limit file " + *file + " cannot be read");
    return sha;
}

// The overall verdict as a list shows it; "-" for one stored before per-week verdicts.
const char* VerdictWord(const LibraryEntry& e) {
    if (e.verdict == "pass") return "pass";
    if (e.verdict == "fail") return "FAIL";
    if (e.verdict == "no-verdict") return "none";
    return "-";
}

// Fills kBarWidth * done / total cells, e.g. 3 of 8 gives 15 '#' and 25 '-'; a total of 0 gives a
// full bar. "\r" redraws the same line, and the final call ends it with a newline.
void ShowProgress(size_t done, size_t total) {
    const int filled = total ? int(done * kBarWidth / total) : kBarWidth;
    std::fprintf(stderr, "\r[%s%s] %zu/%zu", std::string(size_t(filled), '#').c_str(),
                 std::string(size_t(kBarWidth - filled), '-').c_str(), done, total);
    if (done == total) std::fprintf(stderr, "\n");
    std::fflush(stderr);
}

// --jobs defaults to the core count, with a minimum of 1 because hardware_concurrency may report
// 0.
int Add(CliContext& context, Arguments& args) {
    const std::optional<std::string> limitFile = LimitFileOf(context, args);
    const int jobs =
        args.Int("jobs").value_or(int(std::max(1u, std::thread::hardware_concurrency())));
    if (args.Positionals().empty()) args.Fail("name measurement files or folders");
    const std::string address = StoreAddress(context, args);
    if (!args.Problems().empty()) return kExitUsage;
    std::vector<std::string> missing, unreadable;
    // Expands files and folders into measurement files; paths that don't exist and folders that
    // can't be read are reported separately.
    const std::vector<std::string> files =
        MeasurementFilesIn(args.Positionals(), missing, unreadable);
    for (const std::string& path : missing)
        std::fprintf(stderr, "varelo-cli: %s: no such file or folder\n", path.c_str());
    for (const std::string& folder : unreadable)
        std::fprintf(stderr, "varelo-cli: the folder %s\n", folder.c_str());
    // Unreadable folders are merged into missing so both count as failures in the summary and the
    // exit status.
    missing.insert(missing.end(), unreadable.begin(), unreadable.end());
    std::unique_ptr<MeasurementLibrary> library = OpenStore(address, StoreOpening::kCreate);
    if (!library) return kExitFailed;
    // The bar is drawn only when stderr is a terminal and there is something to add, so redirected
    // output gets no carriage-return noise.
    const bool bar = isatty(STDERR_FILENO) == 1 && !files.empty();
    const std::vector<LibraryFileOutcome> outcomes =
        AddToLibrary(*library, context.AppSettings(), AppOptions::Instance(), files, *limitFile,
                     jobs, bar ? ShowProgress : std::function<void(size_t, size_t)>());
    // One slot per outcome kind, indexed by the outcome's result value.
    size_t counts[4] = {};
    for (const LibraryFileOutcome& outcome : outcomes) {
        ++counts[outcome.result];
        if (outcome.result == LibraryFileOutcome::kFailed)
            std::fprintf(stderr, "varelo-cli: %s: %s\n", outcome.path.c_str(),
                         outcome.message.c_str());
    }
    const size_t notTried = counts[LibraryFileOutcome::kNotTried];
    if (notTried)
        std::fprintf(stderr, "varelo-cli: the library %s went away; %zu files were not tried\n",
                     ShownAddress(address).c_str(), notTried);
    std::printf("added %zu, already stored %zu, failed %zu%s\n", counts[LibraryFileOutcome::kAdded],
                counts[LibraryFileOutcome::kAlreadyStored],
                counts[LibraryFileOutcome::kFailed] + missing.size(),
                notTried ? (", not tried " + std::to_string(notTried)).c_str() : "");
    // Any failure, missing path or untried file makes the exit status a failure, even when other
    // files were added.
    return counts[LibraryFileOutcome::kFailed] + missing.size() + notTried ? kExitFailed : kExitOk;
}

// An empty verdict is written as JSON null rather than an empty string.
Json EntryJson(const LibraryEntry& e) {
    return {{"sha256", e.sha256},
            {"file", e.fileName},
            {"path", e.filePath},
            {"site", e.site},
            {"loggerSerial", e.loggerSerial},
            {"period", {{"start", e.periodStart}, {"end", e.periodEnd}}},
            {"intervals", e.intervals},
            {"gaps", e.gaps},
            {"events", e.events},
            {"limitSet", {{"name", e.limitName}, {"sha256", e.limitSha256}, {"rules", e.rules}}},
            {"verdict", e.verdict.empty() ? Json(nullptr) : Json(e.verdict)},
            {"weeks", e.weeks},
            {"judgedWeeks", e.judgedWeeks}};
}

int List(CliContext& context, Arguments& args) {
    LibraryFilter filter;
    filter.site = args.Value("site").value_or("");
    filter.failingOnly = args.Flag("failing");
    filter.limitSha256 = LimitShaOf(context, args, false).value_or("");
    ReadPeriod(args, filter);
    // Both output flags together are a usage problem; every check runs before Problems is tested,
    // so all problems are reported at once.
    if (args.Flag("json") && args.Flag("csv")) args.Fail("give either --json or --csv");
    if (!args.Positionals().empty()) args.Fail("list takes no file");
    const std::string address = StoreAddress(context, args);
    if (!args.Problems().empty()) return kExitUsage;
    std::unique_ptr<MeasurementLibrary> library = OpenStore(address, StoreOpening::kExisting);
    std::vector<LibraryEntry> entries;
    if (!library) return kExitFailed;
    if (!library->List(filter, entries)) {
        std::fprintf(stderr, "varelo-cli: %s\n", library->ErrorText().c_str());
        return kExitFailed;
    }
    if (args.Flag("json")) {
        Json out = Json::array();
        for (const LibraryEntry& e : entries)
            out.push_back(EntryJson(e));
        std::printf("%s\n", JsonText(out).c_str());
    } else if (args.Flag("csv")) {
        std::printf("verdict,start,end,site,logger,limit set,file,sha256\n");
        for (const LibraryEntry& e : entries)
            std::printf("%s,%s,%s,%s,%s,%s,%s,%s\n", e.verdict.c_str(), e.periodStart.c_str(),
                        e.periodEnd.c_str(), CsvField(e.site).c_str(),
                        CsvField(e.loggerSerial).c_str(), CsvField(e.limitName).c_str(),
                        CsvField(e.filePath).c_str(), e.sha256.c_str());
    } else {
        for (const LibraryEntry& e : entries)
            std::printf("%-4s %s - %s  %-30s %-12s %-16s %s\n", VerdictWord(e),
                        e.periodStart.c_str(), e.periodEnd.c_str(), e.site.c_str(),
                        e.loggerSerial.c_str(), e.limitName.c_str(), e.fileName.c_str());
        // One measurement can be stored against several limit sets, so the counts are distinct
        // digests: e.g. 2 files each judged by 2 sets prints "2 measurements, 4 evaluations
        // against 2 limit sets".
        std::set<std::string> measurements, sets;
        for (const LibraryEntry& e : entries) {
            measurements.insert(e.sha256);
            sets.insert(e.limitSha256);
        }
        std::printf("%zu measurements, %zu evaluations against %zu limit set%s\n",
                    measurements.size(), entries.size(), sets.size(), sets.size() == 1 ? "" : "s");
    }
    return kExitOk;
}

// Reports per site and criterion against one limit set, defaulting to the set limit file; rows of
// one site are expected to be consecutive.
int Report(CliContext& context, Arguments& args) {
    if (!args.Positionals().empty()) args.Fail("report takes no file");
    const std::optional<std::string> limitSha = LimitShaOf(context, args, true);
    const std::string address = StoreAddress(context, args);
    if (!args.Problems().empty()) return kExitUsage;
    std::unique_ptr<MeasurementLibrary> library = OpenStore(address, StoreOpening::kExisting);
    std::vector<LibraryReportRow> rows;
    if (!library) return kExitFailed;
    if (!library->Report(*limitSha, rows)) {
        std::fprintf(stderr, "varelo-cli: %s\n", library->ErrorText().c_str());
        return kExitFailed;
    }
    if (args.Flag("json")) {
        Json out = Json::array();
        for (const LibraryReportRow& r : rows) {
            // A new site object is started whenever the site differs from the previous row's, so
            // consecutive rows of one site share one object.
            if (out.empty() || out.back()["site"] != r.site)
                out.push_back({{"site", r.site}, {"criteria", Json::array()}});
            out.back()["criteria"].push_back({{"criterion", r.criterion},
                                              {"measurements", r.measurements},
                                              {"failing", r.failing}});
        }
        std::printf("%s\n", JsonText(out).c_str());
        return kExitOk;
    }
    std::string site;
    for (const LibraryReportRow& r : rows) {
        // The first-row test is needed because a site with an empty name would otherwise match the
        // empty starting value and lose its heading.
        if (r.site != site || &r == &rows.front()) std::printf("%s\n", r.site.c_str());
        site = r.site;
        // The percentage is failing / measurements * 100, e.g. 3 of 12 gives 25; zero measurements
        // prints 0 instead of dividing by zero.
        std::printf(
            "  %-40s %5lld of %5lld failing (%s %%)\n", r.criterion.c_str(), r.failing,
            r.measurements,
            ValueText(r.measurements ? 100.0 * double(r.failing) / double(r.measurements) : 0.0)
                .c_str());
    }
    return kExitOk;
}

// --site and --channel are both required; a point without a value is written as null in JSON and
// as an empty field in text or CSV.
int Trend(CliContext& context, Arguments& args) {
    const auto site = args.Value("site");
    const auto channel = args.Int("channel");
    if (!site) args.Fail("name the site: --site TEXT");
    if (!channel) args.Fail("name the channel: --channel ID");
    LibraryFilter period;
    ReadPeriod(args, period);
    if (args.Flag("json") && args.Flag("csv")) args.Fail("give either --json or --csv");
    const std::string address = StoreAddress(context, args);
    if (!args.Problems().empty()) return kExitUsage;
    std::unique_ptr<MeasurementLibrary> library = OpenStore(address, StoreOpening::kExisting);
    std::vector<LibraryTrendPoint> points;
    if (!library) return kExitFailed;
    if (!library->Trend(*site, *channel, period, points)) {
        std::fprintf(stderr, "varelo-cli: %s\n", library->ErrorText().c_str());
        return kExitFailed;
    }
    if (args.Flag("json")) {
        Json out = {{"site", *site}, {"channel", *channel}, {"points", Json::array()}};
        for (const LibraryTrendPoint& p : points)
            out["points"].push_back({{"time", p.time},
                                     {"value", p.value ? Json(*p.value) : Json()},
                                     {"measurement", p.sha256}});
        std::printf("%s\n", JsonText(out).c_str());
        return kExitOk;
    }
    const bool csv = args.Flag("csv");
    if (csv) std::printf("time,value,measurement\n");
    for (const LibraryTrendPoint& p : points) {
        const std::string value = p.value ? ValueText(*p.value) : "";
        std::printf(csv ? "%s,%s,%s\n" : "%s %12s %s\n", p.time.c_str(), value.c_str(),
                    p.sha256.c_str());
    }
    return kExitOk;
}

// A digest as given; a file by its digest, or by the path it was stored from when it is gone.
int Remove(CliContext& context, Arguments& args) {
    const auto words = args.Positionals();
    if (words.size() != 1) args.Fail("name one SHA-256 or measurement file");
    const std::string address = StoreAddress(context, args);
    if (!args.Problems().empty()) return kExitUsage;
    // A readable file becomes its SHA-256, or the word itself if hashing fails; an unreadable word
    // of 64 characters is kept as a digest, and any other becomes an absolute normalized path to
    // match the stored path.
    std::string key = words[0];
    if (FileIsReadable(key))
        key = FileSha256(key).value_or(key);
    else if (key.size() != 64)
        key = std::filesystem::absolute(key).lexically_normal().string();
    std::unique_ptr<MeasurementLibrary> library = OpenStore(address, StoreOpening::kExisting);
    int removed = 0;
    if (!library) return kExitFailed;
    if (!library->Remove(key, removed)) {
        std::fprintf(stderr, "varelo-cli: %s\n", library->ErrorText().c_str());
        return kExitFailed;
    }
    // Nothing matched is reported as a failure, so a script can tell a mistyped key from a
    // removal.
    if (removed == 0) {
        std::fprintf(stderr, "varelo-cli: the library holds no measurement %s\n", words[0].c_str());
        return kExitFailed;
    }
    std::printf("removed %d\n", removed);
    return kExitOk;
}

// Shared by every library command, so each one can name a store other than the set one.
Option StoreOption() {
    return ValueOption("store", "URL",
                       "the library: postgresql://... or an SQLite file (default: the setting "
                       "Library/Store, else $XDG_DATA_HOME/Varelo/library.sqlite)");
}

// Offered by list and trend; giving it together with --json is a usage problem.
Option CsvOption() {
    return FlagOption("csv", "print the result as CSV");
}

// Library commands: name, usage, description, handler, options and example for each; the option
// vectors are concatenated with the shared limit and period options.
const Command kCommands[] = {
    {"library add",
     "library add FILE.VXM|FOLDER ... [--store URL] [--limits F.GWD|--limit-set NAME] [--jobs N]",
     "evaluate measurement files and keep them in the measurement library", Add,
     std::vector<Option>{
         StoreOption(),
         IntOption("jobs", "N", 1, 256, "files evaluated at once (default: the number of cores)")} +
         LimitOptions(),
     "library add measurements/ --jobs 4"},
    {"library list",
     "library list [--site TEXT] [--from DATE --to DATE] [--limits F.GWD|--limit-set NAME] "
     "[--failing] [--json|--csv] [--store URL]",
     "list the stored measurements with their overall verdicts (per week by the limit set's "
     "rules)",
     List,
     std::vector<Option>{StoreOption(),
                         ValueOption("site", "TEXT", "only sites whose texts contain TEXT"),
                         FlagOption("failing", "only measurements whose overall verdict is FAIL")} +
         PeriodOptions() + LimitOptions() + std::vector<Option>{JsonOption(), CsvOption()},
     "library list --site Substation --failing"},
    {"library report", "library report [--limits F.GWD|--limit-set NAME] [--json] [--store URL]",
     "sites by criteria against one limit set (default: the set limit file): of the "
     "measurements judged on each, how many failed it in a week, worst sites first",
     Report, std::vector<Option>{StoreOption(), JsonOption()} + LimitOptions(),
     "library report --limit-set En50160-MV-50Hz"},
    {"library trend",
     "library trend --site TEXT --channel ID [--from DATE --to DATE] [--json|--csv] [--store URL]",
     "a channel's stored values across a site's measurements", Trend,
     std::vector<Option>{StoreOption(),
                         ValueOption("site", "TEXT", "the sites whose texts contain TEXT"),
                         IntOption("channel", "ID", 1, 9999,
                                   "the channel: 1011-3011 V avg, 1012-3012 V max, 1013-3013 V "
                                   "min, 1022-3022 THD, 1017-3017 Pst, 1018-3018 Plt, "
                                   "1031-3031 I avg, 2 frequency, 1 unbalance")} +
         PeriodOptions() + std::vector<Option>{JsonOption(), CsvOption()},
     "library trend --site Substation --channel 1011 --csv"},
    {"library remove", "library remove SHA256|FILE [--store URL]",
     "remove a measurement from the library", Remove, std::vector<Option>{StoreOption()},
     "library remove week.VXM"},
};

}  // namespace

// Exposes the static table; the span stays valid for the program's lifetime.
std::span<const Command> LibraryCommands() {
    return kCommands;
}

}  // namespace varelo
