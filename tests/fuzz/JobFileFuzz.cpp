// A job file's way through the program under libFuzzer: read with its header checked, shown as
// the summary, taken into the job editor and through each of its pages with the values they
// show, and encoded for the Logger for either family. Whatever the file holds, nothing may
// crash or overflow.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/Settings.h"
#include "job/CurrentPage.h"
#include "job/GeneralPage.h"
#include "job/InterharmonicPage.h"
#include "job/JobCheck.h"
#include "job/JobEditor.h"
#include "job/JobSummary.h"
#include "job/MeasurementPeriodPage.h"
#include "logger/JobWireFormat.h"
#include "measurement/MeasurementFileReader.h"
#include "measurement/TimeStamp.h"

namespace {

using namespace varelo;

void WalkPages(JobEditor& editor, UserInterface& ui) {
    CMeasurementJob job = editor.Job();
    editor.ApplyBasic(editor.Basic());
    CurrentPage::Of(job).Apply(job);
    GeneralPage::Of(job).Apply(job);
    MeasurementPeriodPage period(job);
    period.Accept();
    period.DeleteSegment(0, ui);
    AddInterharmonic(job, InterharmonicEntry{false, 175, 2, "probe"});
    DeleteInterharmonic(job, 0, ui);
    editor.TakePage(job);
    CheckJobPages(editor);
}

void Encode(const CMeasurementJob& job) {
    for (const bool extended : {false, true})
        EncodeJob(job, extended);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::InputPath(data, size);
    CMeasurementJob job;
    if (path.empty() || !CheckFile(path) || !ReadJobFile(path, job)) return 0;
    JobSummary(job);
    SummaryColumns(job);
    Encode(job);

    static SettingsStore store(fuzz::ScratchFolder() + "/Varelo.conf");
    static Settings settings(store);
    static SilentUserInterface ui;
    const JobEditorContext context{settings, ui, fuzz::ScratchFolder(), VARELO_FIRMWARE_DIR,
                                   fuzz::ScratchFolder()};
    const CTimeStamp now(2024, 3, 8, 7, 20, 0);
    for (const uint32_t function : {kMeasFuncA, kMeasFuncP}) {
        std::optional<JobEditor> editor = JobEditor::OpenWith(function, nullptr, context, now);
        if (!editor || !editor->LoadJobFile(path)) continue;
        WalkPages(*editor, ui);
        JobSummary(editor->Job());
        Encode(editor->Job());
    }
    return 0;
}
