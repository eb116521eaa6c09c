/*
 * Handles job files for the two supported measurement functions, A and P: their letter, extension,
 * filter and dialog titles, writing a job with a message on failure, and reading the job template
 * named in the settings. A relative template path is resolved against the data folder. Any other
 * function is refused with warning 1010 before anything is written or adopted.
 */
#include "job/JobFile.h"

#include "app/FileErrorMessage.h"
#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"
#include "measurement/MeasurementFileReader.h"
#include "measurement/MeasurementFileWriter.h"

namespace varelo {

namespace {

constexpr int kUnsupportedFunction = 1010;
constexpr int kWriteError = 372;

void ShowUnsupported(UserInterface& ui) {
    ui.ShowMessage(kUnsupportedFunction, Str(kUnsupportedFunction), MessageIcon::Warning);
}

}  // namespace

bool IsSupportedFunction(uint32_t function) {
    return function == kMeasFuncA || function == kMeasFuncP;
}

// The titles are built from whichever letter the branch set.
JobFileNames JobFileNamesOf(uint32_t function) {
    JobFileNames names;
    if (function == kMeasFuncA)
        names = {"A", Str(tid::kJobFileExtensionA), Str(tid::kJobFileFilterA), {}, {}};
    else if (function == kMeasFuncP)
        names = {"P", Str(tid::kJobFileExtensionP), Str(tid::kJobFileFilterP), {}, {}};
    names.openTitle = Msg(tid::kMeasurementFunctionOpenJobFile, {names.letter});
    names.saveTitle = Msg(tid::kMeasurementFunctionSaveJobFile, {names.letter});
    return names;
}

JobSaveResult SaveJobFile(const CMeasurementJob& job, const std::string& path, UserInterface& ui) {
    // An unsupported function is refused before any file is touched.
    if (!IsSupportedFunction(job.MeasFunc)) {
        ShowUnsupported(ui);
        return JobSaveResult::Unsupported;
    }
    OsError error;
    if (WriteJobFile(path, job, &error)) return JobSaveResult::Saved;
    // The job stays unsaved: saying nothing would let its changes be dropped unnoticed.
    if (error.Failed())
        ShowFileError(ui, error, path);
    else
        ui.ShowMessage(kWriteError, Str(kWriteError), MessageIcon::Warning);
    return JobSaveResult::Failed;
}

std::string TemplateFilePath(const std::string& stored, const std::string& dataFolder) {
    // Stored paths of two characters or fewer, network paths starting with two backslashes and
    // drive paths such as "C:\jobs\a.aua" are returned unchanged; the size test short-circuits
    // first, which keeps stored[1] in bounds.
    const bool keptAsIs = stored.size() <= 2 || stored.starts_with("\\\\") || stored[1] == ':';
    if (keptAsIs) return stored;
    std::string path = stored;
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.starts_with('/')) return path;
    // Example: "jobs\a.aua" with data folder "/data" becomes "/data/jobs/a.aua", with exactly one
    // slash between them.
    return dataFolder.ends_with('/') ? dataFolder + path : dataFolder + "/" + path;
}

std::optional<CMeasurementJob> JobTemplate(uint32_t function, Settings& settings, UserInterface& ui,
                                           const std::string& dataFolder) {
    const std::string stored =
        settings.ReadString(function == kMeasFuncA ? setting::JobTemplateA : setting::JobTemplateP);
    // No template named in the settings gives no job and no message.
    if (stored.empty()) return std::nullopt;
    const std::string path = TemplateFilePath(stored, dataFolder);
    CMeasurementJob job;
    if (!CheckFile(path) || !ReadJobFile(path, job)) return std::nullopt;
    if (!IsSupportedFunction(job.MeasFunc)) {
        ShowUnsupported(ui);
        return std::nullopt;
    }
    // A supported template for the other function is ignored without a message.
    if (job.MeasFunc != function) return std::nullopt;
    return job;
}

}  // namespace varelo
