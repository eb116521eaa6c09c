/*
 * Reads and writes limit value level files, and loads them with messages to the user. One visitor
 * template lists every key in file order, so the reader and the writer cannot disagree on the
 * layout. Reading fills a local record and checks its ranges before anything reaches the caller.
 */
#include "evaluation/LimitValueFile.h"

#include <algorithm>
#include <filesystem>

#include "app/FileFault.h"
#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/TextKeys.h"
#include "app/UserInterface.h"
#include "evaluation/LimitValueRanges.h"
#include "evaluation/LimitValues.h"
#include "measurement/ItemBlock.h"
#include "measurement/MeasurementFileFormat.h"
#include "measurement/MeasurementFileReader.h"
#include "measurement/MeasurementFileWriter.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace varelo {

namespace {

// The values of the limit block in their file order, for the reader and the writer alike.
template <class Visitor, class Limits>
void VisitLimitItems(Visitor& v, Limits& l) {
    // Adding, removing or reordering a line here changes the file format for both reading and
    // writing. The keys of Harm and SignallingVolt count from 0, and those of CurrHarm and
    // ParameterN count from 1.
    v.Text("Text", l.Text);
    v.Integer("PowSysNomFreq", l.PowSysNomFreq);
    v.Integer("PowSysNomVolt", l.PowSysNomVolt);
    v.Integer("InterruptionLimit", l.InterruptionLimit);
    v.Integer("NrEvents", l.NrEvents);
    v.Real("NminusTol95", l.NminusTol95);
    v.Real("NplusTol95", l.NplusTol95);
    v.Real("NminusTol100", l.NminusTol100);
    v.Real("NplusTol100", l.NplusTol100);
    v.Integer("FminusTol95", l.FminusTol95);
    v.Integer("FplusTol95", l.FplusTol95);
    v.Integer("FminusTol100", l.FminusTol100);
    v.Integer("FplusTol100", l.FplusTol100);
    v.Real("FlickPst", l.FlickPst);
    v.Real("FlickPlt", l.FlickPlt);
    v.Real("VoltUnbal", l.VoltUnbal);
    v.Integer("Histogram", l.Histogram);
    v.Integer("MeasInterval", l.MeasInterval);
    v.Integer("FreqInterval", l.FreqInterval);
    v.Integer("SignalInterval", l.SignalInterval);
    v.Real("THD", l.THD);
    for (size_t k = 0; k < CLimitValues::kBins; ++k)
        v.Real("Harm" + std::to_string(k), l.Harm[k]);
    for (size_t k = 0; k < CLimitValues::kBins; ++k)
        v.Real("SignallingVolt" + std::to_string(k), l.SignallingVolt[k]);
    v.Real("CurrTHD", l.CurrTHD);
    for (size_t n = 0; n < CLimitValues::kOrders; ++n)
        v.Real("CurrHarm" + std::to_string(n + 1), l.CurrHarm[n]);
    v.Real("RatedCurrent", l.RatedCurrent);
    v.Real("RatedPower", l.RatedPower);
    v.Real("ShortCircuitPower", l.ShortCircuitPower);
    for (size_t n = 0; n < CLimitValues::kOrders; ++n)
        v.Real("ParameterN" + std::to_string(n + 1), l.ParameterN[n]);
}

}  // namespace

bool ReadLimitFile(const std::string& path, CLimitValues& target, FileFault* fault) {
    CMeasurementFileReader reader;
    CLimitValues limits;
    // The block and the file's end must be there: a file cut before either would read as a
    // set without limits, and every value must be one the evaluation can work with.
    const bool read = reader.Open(path) &&
                      reader.ReadItems(
                          file_format::kLimitValues,
                          [&](ItemBlockReader& items) { VisitLimitItems(items, limits); },
                          [&] { return LimitValueOutOfRange(limits); }) &&
                      reader.ReadRootEnd();
    // The fault is copied only on failure, and target stays untouched because the values were read
    // into limits.
    if (!read) {
        if (fault) *fault = reader.Fault();
        return false;
    }
    target = limits;
    return true;
}

bool WriteLimitFile(const std::string& path, const CLimitValues& limits, OsError* error) {
    // Only the two harmonic arrays are cleaned: any value not above 0, nan included, is written as
    // 0.
    CLimitValues written = limits;
    // Not std::max: it keeps a negated 0, which "%g" writes as "-0".
    for (float& limit : written.Harm)
        limit = limit > 0 ? limit : 0.0f;
    for (float& limit : written.CurrHarm)
        limit = limit > 0 ? limit : 0.0f;
    // The whole block is rendered before the file is created, then written in one piece between
    // the element's opening and closing tags.
    ItemBlockWriter items(file_format::kLimitValues);
    VisitLimitItems(items, written);
    CMeasurementFileWriter writer(path);
    bool ok = writer.Create();
    if (ok) {
        writer.OpenElement(file_format::kLimitValues);
        writer.WriteRaw(items.Result());
        writer.CloseElement(file_format::kLimitValues);
        ok = writer.Close();
    }
    // error is set only on failure. A failed Create skips writing and reports its cause.
    if (!ok && error) *error = writer.Error();
    return ok;
}

bool IsValidLimitFile(const std::string& path) {
    return CheckFile(path);
}

bool LoadCurrentLimits(Settings& settings, UserInterface& ui, CLimitValues& target) {
    return LoadLimitFile(settings.ReadString(setting::LimitFile), ui, target);
}

bool LoadLimitFile(const std::string& path, UserInterface& ui, CLimitValues& target) {
    // Readability is checked before reading, so an unreadable file gets its own message, separate
    // from the one for a broken file.
    if (!FileIsReadable(path)) {
        ui.ShowMessage(tid::kMsgEvaluationCannotStartedLimitValueFile,
                       Msg(tid::kMsgEvaluationCannotStartedLimitValueFile, {path}),
                       MessageIcon::Stop);
        return false;
    }
    if (FileFault fault; !ReadLimitFile(path, target, &fault)) {
        // Not the start-up message: the program runs on, only this evaluation cannot.
        std::string text = FormatPositional(Txt(txt::limits_fileBroken), {path});
        // The place of the fault is appended only when ReadLimitFile recorded one.
        if (fault) text += "\n\n" + FileFaultText(fault);
        ui.ShowMessage(0, text, MessageIcon::Stop);
        return false;
    }
    return true;
}

bool IsStandardLimitFile(Settings& settings) {
    return IsStandardLimitFilePath(settings.ReadString(setting::LimitFile));
}

bool IsStandardLimitFilePath(const std::string& path) {
    // Only the file name counts, in any folder and any letter case: "/x/EN50160-50HZ.GWD" matches.
    std::string name = std::filesystem::path(path).filename().string();
    return EqualsNoCase(name, "En50160-50Hz.gwd") || EqualsNoCase(name, "En50160-60Hz.gwd");
}

}  // namespace varelo
