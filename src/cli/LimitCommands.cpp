/*
 * Implements the varelo-cli "limits" commands: writing a default limit value level file, printing
 * one as text or JSON, listing the shipped limit sets, changing a file through the limit editor's
 * models, and printing one to PDF when the build has printing. Each handler reads its options from
 * Arguments, records usage problems with Fail and returns kExitUsage when there are any. Set
 * drives CLimitEditorModel and its harmonic, signalling and interharmonic sub-models in a fixed
 * order, and hands each sub-model back only after it accepted all its inputs. The kCommands table
 * binds each command name, usage line, options and example to its handler and is exposed through
 * LimitCommands.
 */
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "app/FileFault.h"
#include "app/Settings.h"
#include "app/UserInterface.h"
#include "cli/Arguments.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"
#include "evaluation/LimitEditor/HarmonicLimitsModel.h"
#include "evaluation/LimitEditor/InterharmonicLimitsModel.h"
#include "evaluation/LimitEditor/LimitEditorModel.h"
#include "evaluation/LimitEditor/SignallingLimitsModel.h"
#include "evaluation/LimitSetLibrary.h"
#include "evaluation/LimitValueFile.h"
#include "evaluation/LimitValues.h"
#include "platform/Json.h"
#include "platform/Paths.h"
#ifdef VARELO_HAVE_GUI_PRINT
#include "gui/print/PrintToPdf.h"
#endif

namespace varelo {

namespace {

// Writes the built-in defaults for one mains frequency to --output; without --frequency the
// application's frequency setting is used, so the same command can give limits for either
// frequency depending on the settings.
int WriteDefault(CliContext& context, Arguments& args) {
    auto output = args.Value("output");
    auto frequency = args.Int("frequency");
    if (!output) {
        args.Fail("--output is required");
        return kExitUsage;
    }
    CLimitValues limits;
    limits.SetDefaults(frequency.value_or(context.AppSettings().ReadInt(setting::Frequency)));
    // The OsError is scoped to this check, and its text gives the reason WriteLimitFile failed.
    if (OsError error; !WriteLimitFile(*output, limits, &error)) {
        std::fprintf(stderr, "varelo-cli: cannot write %s: %s", output->c_str(),
                     error.text.c_str());
        return kExitFailed;
    }
    std::printf("Limit value level file written: %s\n", output->c_str());
    return kExitOk;
}

// Limits of frequency bins; runs of bins with one value are shown as one range.
void PrintBins(const char* title, const std::array<float, CLimitValues::kBins>& bins,
               const CLimitValues& limits, bool harmonicsOnly, bool skipHarmonics) {
    std::printf("%s:\n", title);
    bool any = false;
    for (size_t k = 0; k < bins.size(); ++k) {
        bool harmonic = limits.IsHarmonicEntry(k);
        // A bin is skipped when its limit is zero or below, or when it falls on the wrong side of
        // the harmonic filter; harmonicsOnly and skipHarmonics split the shared Harm array into a
        // harmonic listing and an interharmonic listing.
        if (bins[k] <= 0 || (harmonicsOnly && !harmonic) || (skipHarmonics && harmonic)) continue;
        // Each bin is 5 Hz wide and bin k stands for (k + 1) * 5 Hz, so k = 9 gives 50 Hz and k =
        // 49 gives 250 Hz.
        int frequency = int(k + 1) * 5;
        any = true;
        // Harmonic bins are listed one per line by order, which is the frequency divided by the
        // nominal frequency: 250 Hz at a nominal 50 Hz is order 5.
        if (harmonicsOnly) {
            std::printf("  order %2d (%4d Hz)  %g %%\n", frequency / limits.NominalFrequency(),
                        frequency, double(bins[k]));
            continue;
        }
        // Neighbouring bins with the same limit are merged into one range, so bins 9 to 11 all at
        // 0.3 print as "50-60 Hz 0.3 %". Merging is off in the interharmonic listing, because a
        // run there could span the harmonic bins that this listing leaves out.
        size_t last = k;
        while (!skipHarmonics && last + 1 < bins.size() && bins[last + 1] == bins[k])
            ++last;
        if (last > k)
            std::printf("  %4d-%4d Hz  %g %%\n", frequency, int(last + 1) * 5, double(bins[k]));
        else
            std::printf("  %4d Hz  %g %%\n", frequency, double(bins[k]));
        // Continuing from the run's last bin keeps the merged bins from being printed again.
        k = last;
    }
    // "none" makes sure every heading is followed by at least one line.
    if (!any) std::printf("  none\n");
}

// Prints the file as one JSON object whose scalar keys are the file's own field names. It then
// adds four arrays of {key, limit} objects, each holding only the entries whose limit is above
// zero.
void ShowJson(const CLimitValues& l) {
    Json out = {{"Text", l.Text}, {"PowSysNomFreq", l.PowSysNomFreq}};
    const std::pair<const char*, int> integers[] = {{"Histogram", l.Histogram},
                                                    {"FplusTol95", l.FplusTol95},
                                                    {"FminusTol95", l.FminusTol95},
                                                    {"FplusTol100", l.FplusTol100},
                                                    {"FminusTol100", l.FminusTol100},
                                                    {"NrEvents", l.NrEvents},
                                                    {"InterruptionLimit", l.InterruptionLimit}};
    for (const auto& [key, value] : integers)
        out[key] = value;
    const std::pair<const char*, float> decimals[] = {
        {"NplusTol95", l.NplusTol95},   {"NminusTol95", l.NminusTol95},
        {"NplusTol100", l.NplusTol100}, {"NminusTol100", l.NminusTol100},
        {"FlickPst", l.FlickPst},       {"FlickPlt", l.FlickPlt},
        {"VoltUnbal", l.VoltUnbal}};
    for (const auto& [key, value] : decimals)
        out[key] = value;
    out["THD"] = l.THD;
    out["CurrTHD"] = l.CurrTHD;
    out["RatedCurrent"] = l.RatedCurrent;
    out["RatedPower"] = l.RatedPower;
    out["ShortCircuitPower"] = l.ShortCircuitPower;
    // pairs runs a generator that calls add(key, value) once per entry and stores the resulting
    // array under name, with keyName as the key's member name, e.g. {"order": 5, "limit": 6}.
    auto pairs = [&](const char* name, const char* keyName, auto&& each) {
        Json list = Json::array();
        each([&](int key, double value) { list.push_back({{keyName, key}, {"limit", value}}); });
        out[name] = std::move(list);
    };
    pairs("voltageHarmonics", "order", [&](auto add) {
        for (int n = 1; n <= int(CLimitValues::kOrders); ++n)
            if (l.HarmonicLimit(n) > 0) add(n, l.HarmonicLimit(n));
    });
    pairs("currentHarmonics", "order", [&](auto add) {
        for (int n = 1; n <= int(CLimitValues::kOrders); ++n)
            if (l.CurrentHarmonicLimit(n) > 0) add(n, l.CurrentHarmonicLimit(n));
    });
    // Interharmonics are the Harm bins that are not harmonic entries, keyed by (k + 1) * 5 Hz.
    pairs("interharmonics", "from", [&](auto add) {
        for (size_t k = 0; k < CLimitValues::kBins; ++k)
            if (!l.IsHarmonicEntry(k) && l.Harm[k] > 0) add(int(k + 1) * 5, l.Harm[k]);
    });
    pairs("signalling", "frequency", [&](auto add) {
        for (size_t k = 0; k < CLimitValues::kBins; ++k)
            if (l.SignallingVolt[k] > 0) add(int(k + 1) * 5, l.SignallingVolt[k]);
    });
    std::printf("%s\n", JsonText(out).c_str());
}

// Reads exactly one file and prints it as JSON with --json, otherwise as a text listing. A file
// that does not read gives kExitFailed, with the FileFault text when there is one.
int Show(CliContext&, Arguments& args) {
    const bool json = args.Flag("json");
    auto files = args.Positionals();
    if (files.size() != 1) {
        args.Fail("name one limit value level file");
        return kExitUsage;
    }
    CLimitValues l;
    if (FileFault fault; !ReadLimitFile(files[0], l, &fault)) {
        std::fprintf(stderr, "varelo-cli: %s is not a limit value level file\n", files[0].c_str());
        if (fault) std::fprintf(stderr, "%s\n", FileFaultText(fault).c_str());
        return kExitFailed;
    }
    if (json) {
        ShowJson(l);
        return kExitOk;
    }
    std::printf("Limit value level file %s\n", files[0].c_str());
    if (!l.Text.empty()) std::printf("Text: %s\n", l.Text.c_str());
    // The Histogram share is printed twice: once on its own line and once as the time share of the
    // 95 % slow voltage tolerances.
    std::printf(
        "Nominal frequency: %d Hz\nShare of the time (Histogram): %d %%\n"
        "Slow voltage variations: -%g %% / +%g %% (%d %% of the time), -%g %% / +%g %% (100 %%)\n"
        "Frequency: -%d %% / +%d %% (99.5 %%), -%d %% / +%d %% (100 %%)\n"
        "Flicker: Pst %g, Plt %g\nUnbalance: %g %%\nTHD: voltage %g %%, current %g %%\n"
        "Events allowed: %d\nInterruption limit: %d %%\n",
        l.PowSysNomFreq, l.Histogram, double(l.NminusTol95), double(l.NplusTol95), l.Histogram,
        double(l.NminusTol100), double(l.NplusTol100), l.FminusTol95, l.FplusTol95, l.FminusTol100,
        l.FplusTol100, double(l.FlickPst), double(l.FlickPlt), double(l.VoltUnbal), double(l.THD),
        double(l.CurrTHD), l.NrEvents, l.InterruptionLimit);
    // The same Harm array is listed twice, first the harmonic entries only and then the rest,
    // while the signalling bins are listed with no filter.
    PrintBins("Voltage harmonics", l.Harm, l, true, false);
    PrintBins("Voltage interharmonics", l.Harm, l, false, true);
    PrintBins("Mains signalling voltages", l.SignallingVolt, l, false, false);
    std::printf("Current harmonics:\n");
    bool any = false;
    // Current harmonic limits are listed by order, from 1 to kOrders, in amperes; orders with a
    // limit of zero or below are left out.
    for (int n = 1; n <= int(CLimitValues::kOrders); ++n) {
        if (l.CurrentHarmonicLimit(n) <= 0) continue;
        std::printf("  order %2d  %g A\n", n, double(l.CurrentHarmonicLimit(n)));
        any = true;
    }
    if (!any) std::printf("  none\n");
    return kExitOk;
}

// "N=V" into its two texts; false without "=".
bool SplitPair(const std::string& word, std::string& key, std::string& value) {
    // Splits at the first '=' only, so "5=a=b" gives "5" and "a=b"; key and value are left
    // untouched when there is no '='.
    const size_t eq = word.find('=');
    if (eq == std::string::npos) return false;
    key = word.substr(0, eq);
    value = word.substr(eq + 1);
    return true;
}

// A refusal of the editor's rules, as the editor words it.
bool Refused(CliContext& context, const LimitCheck& check) {
    // Returns true only when the check failed, after the UI has shown its message with a stop
    // icon, so callers can write "if (Refused(...)) return failure".
    if (check.Ok()) return false;
    context.Ui().ShowMessage(check.message, check.text, MessageIcon::Stop);
    return true;
}

// The editor's sub-dialogs without windows: each pair is one "Set", then OK.
bool SetHarmonics(CliContext& context, CLimitEditorModel& model, bool current,
                  const std::vector<std::string>& pairs, const std::optional<std::string>& vse,
                  const std::optional<std::string>& thd) {
    // With no pairs, VSE or THD given, the harmonic model is neither opened nor taken back, so the
    // file's harmonics stay exactly as they were.
    if (pairs.empty() && !vse && !thd) return true;
    // harmonics is a local model, so nothing reaches the editor model until TakeHarmonics runs
    // after every step was accepted.
    CHarmonicLimitsModel harmonics = model.Harmonics(current);
    if (vse) {
        CVseModel calculation(harmonics.Vse());
        // Splits "IA,SA,SKV" at commas into three texts, so "16,400,0.4" becomes "16", "400" and
        // "0.4"; missing parts stay empty and anything after a third comma is ignored.
        std::string inputs[3];
        size_t start = 0;
        for (int i = 0; i < 3; ++i) {
            const size_t comma = vse->find(',', start);
            inputs[i] = vse->substr(start, comma == std::string::npos ? comma : comma - start);
            start = comma == std::string::npos ? vse->size() : comma + 1;
        }
        // The VSE values are checked on a calculation model of their own and are copied into the
        // harmonic model only when accepted.
        if (Refused(context, calculation.Accept(inputs[0], inputs[1], inputs[2]))) return false;
        harmonics.TakeVse(calculation);
    }
    for (const std::string& pair : pairs) {
        std::string order, value;
        // Set has already checked each pair for '=', so SplitPair's result is not needed here.
        SplitPair(pair, order, value);
        if (Refused(context, harmonics.Set(order, value))) return false;
    }
    // Accept always runs, as the dialog's OK would; when no THD is given, the model's own THD text
    // is handed back, so the unchanged THD is still accepted or refused.
    if (Refused(context, harmonics.Accept(thd.value_or(harmonics.ThdText())))) return false;
    model.TakeHarmonics(harmonics);
    return true;
}

// Applies F=V pairs to a signalling or interharmonic model passed by value, and hands the model to
// take only after every pair was accepted; with no pairs the model is left alone.
template <class Model>
bool SetBins(CliContext& context, Model model, const std::vector<std::string>& pairs,
             const std::function<void(const Model&)>& take) {
    if (pairs.empty()) return true;
    for (const std::string& pair : pairs) {
        std::string frequency, value;
        SplitPair(pair, frequency, value);
        if (Refused(context, model.Set(frequency, value))) return false;
    }
    take(model);
    return true;
}

// Changes one limit value level file by the editor's rules and writes the result to --output. The
// order is: FIELD=VALUE words, voltage harmonics, current harmonics with VSE, signalling, then
// interharmonics.
int Set(CliContext& context, Arguments& args) {
    auto output = args.Value("output");
    const auto harmonics = args.Values("harmonic");
    const auto currents = args.Values("current-harmonic");
    const auto signalling = args.Values("signalling");
    const auto interharmonics = args.Values("interharmonic");
    const auto vse = args.Value("vse");
    const auto thd = args.Value("thd");
    const auto currentThd = args.Value("current-thd");
    const auto words = args.Positionals();
    // Usage problems are only collected here; the handler returns at the Problems check below, so
    // words[0] is never read from an empty list.
    if (!output || output->empty()) args.Fail("--output names the limit value level file to write");
    if (words.empty()) args.Fail("name the limit value level file to start from");
    for (const auto* list : {&harmonics, &currents, &signalling, &interharmonics}) {
        for (const std::string& pair : *list) {
            if (pair.find('=') == std::string::npos) args.Fail("'" + pair + "' is not N=V");
        }
    }
    CLimitEditorModel model(context.Ui(), UserDataFolder());
    LimitFieldTexts fields;
    std::vector<std::pair<LimitField, std::string>> typed;
    // words[0] is the file to start from; each later word must be FIELD=VALUE with a field that
    // LimitFieldByName knows.
    for (size_t i = 1; i < words.size(); ++i) {
        std::string name, value;
        std::optional<LimitField> field;
        if (SplitPair(words[i], name, value)) field = LimitFieldByName(name);
        if (!field)
            args.Fail("'" + words[i] + "' is not FIELD=VALUE with a field of the editor");
        else
            typed.emplace_back(*field, value);
    }
    if (!args.Problems().empty()) return kExitUsage;
    if (!model.Open(words[0])) {
        std::fprintf(stderr, "varelo-cli: %s is not a limit value level file\n", words[0].c_str());
        return kExitFailed;
    }
    // Starting from the opened file's field texts keeps every field that is not named on the
    // command line.
    fields = model.FieldTexts();
    for (const auto& [field, value] : typed) {
        // The editor replaces an out-of-range entry silently; here the replacement is said.
        const std::string shown = CLimitEditorModel::CheckField(field, value, "");
        // An empty result from CheckField marks a value that is not a number; the Text field takes
        // any text.
        if (field != LimitField::Text && shown.empty()) {
            std::fprintf(stderr, "varelo-cli: %s=%s is not a number\n", LimitFieldName(field),
                         value.c_str());
            return kExitUsage;
        }
        double a = 0, b = 0;
        // A replacement is reported only when both texts parse and the typed value after RoundTo2
        // differs from the text CheckField shows. The typed text, not the shown one, is what goes
        // into fields.
        if (field != LimitField::Text && ParseDecimal(value, a) && ParseDecimal(shown, b) &&
            RoundTo2(a) != b)
            std::fprintf(stderr, "varelo-cli: %s %s replaced by %s\n", LimitFieldName(field),
                         value.c_str(), shown.c_str());
        fields[size_t(field)] = value;
    }
    // TakeOver receives all field texts at once; a refusal stops the command before any harmonic
    // or bin is changed.
    if (Refused(context, model.TakeOver(fields))) return kExitFailed;
    using Signalling = CSignallingLimitsModel;
    using Interharmonics = CInterharmonicLimitsModel;
    // The stages run in this order and stop at the first refusal, which leaves the output file
    // unwritten.
    if (!SetHarmonics(context, model, false, harmonics, std::nullopt, thd) ||
        !SetHarmonics(context, model, true, currents, vse, currentThd) ||
        !SetBins<Signalling>(context, model.Signalling(), signalling,
                             [&](const Signalling& m) { model.TakeSignalling(m); }) ||
        !SetBins<Interharmonics>(context, model.Interharmonics(), interharmonics,
                                 [&](const Interharmonics& m) { model.TakeInterharmonics(m); }))
        return kExitFailed;
    // A failing SaveTo gives kExitFailed with no message of its own here.
    if (!model.SaveTo(*output)) return kExitFailed;
    std::printf("Limit value level file written: %s\n", model.FileName().c_str());
    return kExitOk;
}

// Lists the shipped limit sets; only --json is taken, and any positional word is a usage error.
int List(CliContext&, Arguments& args) {
    const bool json = args.Flag("json");
    if (!args.Positionals().empty()) args.Fail("limits list takes no file");
    if (!args.Problems().empty()) return kExitUsage;
    Json sets = Json::array();
    for (const LimitSet& set : ShippedLimitSets()) {
        if (json) {
            sets.push_back({{"name", set.name},
                            {"file", set.path},
                            {"frequency", set.frequency},
                            {"text", set.text}});
            continue;
        }
        // The description's first line is enough to choose by.
        const std::string text = set.text.substr(0, set.text.find_first_of("\r\n"));
        // Each set takes one line: the name padded to 22 columns, then the frequency, then the
        // first line of its description.
        std::printf("%-22s %2d Hz  %s\n", set.name.c_str(), set.frequency, text.c_str());
    }
    // In JSON mode the sets are gathered during the loop and printed as one array afterwards.
    if (json) std::printf("%s\n", JsonText(sets).c_str());
    return kExitOk;
}

// Both usage problems are collected before returning, so a single run reports a missing file and a
// missing --output together.
int Print(CliContext& context, Arguments& args) {
    auto output = args.Value("output");
    auto files = args.Positionals();
    if (files.size() != 1) args.Fail("name one limit value level file");
    if (!output || output->empty()) args.Fail("--output names the PDF file");
    if (!args.Problems().empty()) return kExitUsage;
#ifdef VARELO_HAVE_GUI_PRINT
    // PrintLimitFileToPdf reports only success or failure, so one message covers both a file that
    // does not read and a PDF that was not written.
    if (!PrintLimitFileToPdf(files[0], *output, context.AppSettings(), context.Ui())) {
        std::fprintf(stderr, "varelo-cli: %s is no limit value level file, or %s was not written\n",
                     files[0].c_str(), output->c_str());
        return kExitFailed;
    }
    std::printf("%s\n", output->c_str());
    return kExitOk;
#else
    (void)context;
    // In a build without printing the command stays listed and fails at run time, after its
    // arguments were checked.
    std::fprintf(stderr, "varelo-cli: this build has no printing\n");
    return kExitFailed;
#endif
}

// Each entry gives the command words, the usage line, a one-line description, the handler, the
// options and an example.
const Command kCommands[] = {
    {"limits default",
     "limits default --output FILE.GWD [--frequency 50|60] [--force]",
     "write the built-in EN50160 limit value set",
     WriteDefault,
     {ValueOption("output", "FILE.GWD", "the limit value level file to write"),
      IntOption("frequency", "50|60", 50, 60, "the mains frequency of the limits in Hz"),
      ForceOption()},
     "limits default --output mine.gwd --frequency 60"},
    {"limits show",
     "limits show FILE.GWD [--json]",
     "print a limit value level file",
     Show,
     {JsonOption()},
     "limits show En50160-50Hz.gwd"},
    {"limits list",
     "limits list [--json]",
     "list the limit sets shipped with the program, by the names --limit-set takes",
     List,
     {JsonOption()},
     "limits list"},
    {"limits set",
     "limits set F.GWD --output G.GWD [FIELD=VALUE...] [--harmonic N=V] [--current-harmonic N=V] "
     "[--thd V] [--current-thd V] [--signalling F=V] [--interharmonic F=V] [--vse IA,SA,SKV] "
     "[--force]",
     "change a limit value level file by the editor's rules",
     Set,
     {ValueOption("output", "G.GWD", "the changed limit value level file to write"),
      ListOption("harmonic", "N=V", "the limit of voltage harmonic N in percent (repeatable)"),
      ListOption("current-harmonic", "N=V", "the limit of current harmonic N (repeatable)"),
      ValueOption("thd", "V", "the limit of the voltage THD in percent"),
      ValueOption("current-thd", "V", "the limit of the current THD in percent"),
      ListOption("signalling", "F=V", "the mains signalling limit at F Hz (repeatable)"),
      ListOption("interharmonic", "F=V", "the interharmonic limit at F Hz (repeatable)"),
      ValueOption("vse", "IA,SA,SKV", "the VSE values"), ForceOption()},
     "limits set En50160-50Hz.gwd --output mine.gwd --harmonic 5=5.5"},
    {"limits print",
     "limits print F.GWD --output OUT.pdf [--force]",
     "print a limit value level file to PDF",
     Print,
     {ValueOption("output", "OUT.pdf", "the PDF file to write"), ForceOption()},
     "limits print En50160-50Hz.gwd --output limits.pdf"},
};

}  // namespace

// kCommands has static storage, so the span stays valid for the whole run of the program.
std::span<const Command> LimitCommands() {
    return kCommands;
}

}  // namespace varelo
