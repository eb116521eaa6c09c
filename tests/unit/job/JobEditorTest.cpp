/*
 * Unit tests for JobEditor. Each test drives the editor either offline, with no logger access, or
 * against FakeLoggerAccess, which stands in for a connected Logger. The tests cover default jobs,
 * how settings and templates are used, when a connected Logger refuses or overrides a job, the
 * order of the basic page checks and the values derived from them, reading jobs from the Logger
 * with a prompt for unsaved changes, and the page check run on saved job files. Every test gets a
 * fresh fixture: a temp directory that holds the settings file and the job files, a
 * RecordingUserInterface that captures messages, questions, status texts and wait-cursor depth,
 * and a fixed clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/Settings.h"
#include "app/StringTable.h"
#include "job/JobCheck.h"
#include "job/JobCodeTables.h"
#include "job/JobEditor.h"
#include "job/JobFile.h"
#include "job/JobSchedule.h"
#include "measurement/MeasurementFileWriter.h"
#include "platform/SettingsStore.h"
#include "support/RecordingUserInterface.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

// A Logger in a record: the identity it reports and the jobs it would hand out.
class FakeLoggerAccess : public JobLoggerAccess {
public:
    // Left empty, nobody answers: Identify returns nothing and ReadJob yields nullopt before
    // touching info.
    std::optional<JobLoggerIdentity> identity;
    // Returned by ReadJob when the current job is asked for.
    CMeasurementJob current;
    // Returned by ReadJob when readOld is true.
    CMeasurementJob old;
    // Counts only reads that got past the refusal callback, so a test can prove that a refused
    // open never fetched a job.
    int reads = 0;

    // The argument is ignored; the stored identity is returned as it is.
    std::optional<JobLoggerIdentity> Identify(uint32_t) override { return identity; }
    // Fills info before calling refusal, so the editor's refusal callback can judge the Logger's
    // operating state and functions before any job is handed out.
    std::optional<CMeasurementJob> ReadJob(bool readOld, const Refusal& refusal,
                                           CLoggerInfo& info) override {
        if (!identity) return std::nullopt;
        info = identity->info;
        // Any nonzero result from refusal counts as a refusal and ends the read without counting
        // it.
        if (refusal(info) != 0) return std::nullopt;
        ++reads;
        // Hands out a copy of whichever stored job was asked for, so edits in the editor never
        // reach the fake.
        return readOld ? old : current;
    }
};

// An extended-family Logger 408b running function A.
CLoggerInfo Logger408(char state = 'F') {
    // Defaults to operating state 'F', the state that several tests open from successfully; tests
    // override single fields from here.
    CLoggerInfo info;
    info.HardwType = "408b";
    info.FuncCPU = "A;1";
    info.FuncDSP = "A;1";
    // Code 1 is the default frequency, against which the connected test's code 2 stands for a 60
    // Hz Logger.
    info.HardwNomFreq = 1;
    // Code 1 is read as 230 V and code 2 as 120 V by the nominal-voltage test below.
    info.HardwSupplyVoltage = 1;
    info.ClampId = 2;
    info.MaxClampCurr = 3000;
    info.OperatingState = state;
    // Shows up in the connected job as NrIntervalMax.
    info.intervalCapacity = 20000;
    return info;
}

// The members are built in declaration order: dir first, then store inside it, then settings over
// store. Reordering them would hand SettingsStore a path from an unconstructed TempDir.
class JobEditorTest : public ::testing::Test {
protected:
    // Points all three directory slots of the context at the temp directory, so saved and loaded
    // files stay inside it.
    JobEditorContext Context() { return {settings, ui, dir.Path(), dir.Path(), dir.Path()}; }
    // Opens with a null logger access, so the editor is never connected; it returns a copy of the
    // opened editor.
    JobEditor Offline() {
        std::optional<JobEditor> editor = JobEditor::Open(kMeasFuncA, nullptr, Context(), now);
        EXPECT_TRUE(editor.has_value());
        return *editor;
    }

    test::TempDir dir;
    SettingsStore store{dir.File("Varelo.conf")};
    Settings settings{store};
    test::RecordingUserInterface ui;
    // Fixed so that default start and stop times can be checked exactly.
    CTimeStamp now{2024, 3, 5, 14, 37, 21};
};

TEST_F(JobEditorTest, OfflineEditorStartsFromTheDefaultsOfA408bAt50Hz) {
    const JobEditor editor = Offline();
    const CMeasurementJob& job = editor.Job();
    EXPECT_FALSE(editor.LoggerConnected());
    EXPECT_EQ(editor.LoggerTypeCode(), "408b");
    // Hardware number 400 goes with the "408b" type code, as 300 goes with "302b" below.
    EXPECT_EQ(job.InstrHardwNr, 400);
    EXPECT_EQ(job.Interval, 600);
    EXPECT_EQ(job.PowSysNomFreq, 50);
    EXPECT_EQ(job.PowSysNomVolt, 230);
    // Raw nominal voltage is whole volts times 100: 230 V gives 23000.
    EXPECT_EQ(job.NomVoltRawVal, 23000);
    EXPECT_FLOAT_EQ(job.VoltUpperThreshShort, 110.0f);
    EXPECT_FLOAT_EQ(job.VoltLowerThreshShort, 90.0f);
    // Current ranges are in 0.01 A, so 150000 is 1500 A, matching the default maximum sensor
    // current.
    EXPECT_EQ(job.PhCurrClampRawVal, 150000);
    EXPECT_EQ(job.PowMinMaxValInterval, 8);
    EXPECT_EQ(job.ClampId, 0);          // "LastUsedClamp" unset
    EXPECT_EQ(job.MaxClampCurr, 1500);  // "MaxClampCurrent" unset
    // 14:37:21 -> 14:30:00, plus an hour; the end 1008 intervals of 600 s (7 days) later.
    EXPECT_EQ(job.ProgStartMeas, CTimeStamp(2024, 3, 5, 15, 30, 0));
    EXPECT_EQ(job.ProgStopMeas, CTimeStamp(2024, 3, 12, 15, 30, 0));
    EXPECT_FALSE(editor.Changed());
    // Without a file path the title carries no " - path" suffix.
    EXPECT_EQ(editor.Title(), "Set up a Logger for function A");
    EXPECT_TRUE(ui.messages.empty());
}

// The short-duration upper threshold is 110 % at 50 Hz and 105 % at 60 Hz, for both functions A
// and P.
TEST_F(JobEditorTest, NewJobDefaultsDependOnFrequencyAndInterval) {
    EXPECT_FLOAT_EQ(JobEditor::NewJob(kMeasFuncA, 60, now).VoltUpperThreshShort, 105.0f);
    EXPECT_FLOAT_EQ(JobEditor::NewJob(kMeasFuncP, 50, now).VoltUpperThreshShort, 110.0f);
    // Above 600 s the minutes go to 0.
    EXPECT_EQ(DefaultJobStart(now, 900), CTimeStamp(2024, 3, 5, 15, 0, 0));
    // Over midnight at the end of a month.
    EXPECT_EQ(DefaultJobStart(CTimeStamp(2024, 2, 29, 23, 59, 59), 600),
              CTimeStamp(2024, 3, 1, 0, 50, 0));
}

TEST_F(JobEditorTest, OfflineEditorTakesTypeAndSensorFromTheSettings) {
    // The stored English designation selects type code "302b", and with it hardware number 300.
    settings.Write(setting::LastUsedBoxType,
                   std::string("Logger 302b, 3 voltage and 3 current inputs"));
    settings.Write(setting::LastUsedClamp, 5);
    settings.Write(setting::MaxClampCurrent, 1000);
    const JobEditor editor = Offline();
    EXPECT_EQ(editor.LoggerTypeCode(), "302b");
    EXPECT_EQ(editor.Job().InstrHardwNr, 300);
    EXPECT_EQ(editor.Job().ClampId, 5);
    EXPECT_EQ(editor.Job().MaxClampCurr, 1000);
}

// In another language the type is shown translated, but the stored English designation
// still chooses it and stays what the editor keeps.
TEST_F(JobEditorTest, TranslatedTypeNamesDoNotReplaceTheStoredDesignation) {
    const std::string stored = "Logger 302b, 3 voltage and 3 current inputs";
    settings.Write(setting::LastUsedBoxType, stored);
    StringTable german;
    // Loads a real translation table from the build's strings directory; the test stops before
    // installing it if loading fails.
    ASSERT_TRUE(german.LoadFile(std::string(VARELO_STRINGS_DIR) + "/GER.lng"));
    // Installs the table in the process-wide Strings singleton. All results are captured into
    // locals, and the module is cleared before any check runs, so that later tests see English
    // again.
    Strings::Instance().SetModule(german);
    JobEditor editor = Offline();
    const std::string typeCode = editor.LoggerTypeCode();
    const std::string kept = editor.LoggerDesignation();
    // DesignationText maps the kept English designation to its display text in the installed
    // language.
    const std::string shown = DesignationText(kept);
    // Choosing by the German name must not pass for a type.
    BasicSettings page = editor.Basic();
    page.loggerDesignation = shown;
    // A translated name is accepted without error, but the type code stays "302b"; it does not
    // switch the type.
    const bool shownNameAccepted = editor.ApplyBasic(page).Accepted();
    const std::string afterShownName = editor.LoggerTypeCode();
    // An English designation does switch the type, and Basic() then reports that designation back.
    page.loggerDesignation = "Logger 404b";
    const bool identityAccepted = editor.ApplyBasic(page).Accepted();
    const std::string chosenCode = editor.LoggerTypeCode();
    const std::string chosen = editor.Basic().loggerDesignation;
    Strings::Instance().ClearModule();

    EXPECT_EQ(typeCode, "302b");
    EXPECT_EQ(kept, stored);
    EXPECT_EQ(shown, "Logger 302b, 3 Spannungs- und 3 Stromeing\xC3\xA4nge");
    EXPECT_TRUE(shownNameAccepted);
    EXPECT_EQ(afterShownName, "302b");
    EXPECT_TRUE(identityAccepted);
    EXPECT_EQ(chosenCode, "404b");
    EXPECT_EQ(chosen, "Logger 404b");
    EXPECT_EQ(DesignationText(stored), stored);  // English again
}

TEST_F(JobEditorTest, ConnectedLoggerIsRefusedOrOverridesTheJob) {
    struct Case {
        const char* type;
        bool supports;
        uint8_t clamp;
        bool opens;
        std::vector<int> messages;
    };
    // Rows: 408b with sensor 2 opens silently; 408b with sensor 0 opens with message 1085; 404b
    // with sensor 0 opens silently; an unsupported Logger and a "302b" are refused with message
    // 1089.
    const Case cases[] = {
        {"408b", true, 2, true, {}},
        {"408b", true, 0, true, {1085}},  // the 408b expects a smart sensor
        {"404b", true, 0, true, {}},
        {"408b", false, 2, false, {1089}},
        {"302b", true, 0, false, {1089}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The recording interface accumulates across calls, so it is reset for each case.
        ui = {};
        FakeLoggerAccess logger;
        CLoggerInfo info = Logger408();
        info.HardwType = c.type;
        info.ClampId = c.clamp;
        // 60 Hz and 120 V differ from the offline defaults, so the tests can see the Logger
        // overriding the job.
        info.HardwNomFreq = 2;        // a 60 Hz Logger
        info.HardwSupplyVoltage = 2;  // on 120 V
        logger.identity = JobLoggerIdentity{info, c.supports};
        std::optional<JobEditor> editor = JobEditor::Open(kMeasFuncA, &logger, Context(), now);
        EXPECT_EQ(editor.has_value(), c.opens);
        EXPECT_EQ(ui.MessageIds(), c.messages);
        if (!ui.messages.empty() && ui.messages[0].id == 1089) {
            // A refusal is shown with the Stop icon.
            EXPECT_EQ(ui.messages[0].icon, MessageIcon::Stop);
        }
        // Whether the editor opens or is refused, the status goes from the wait text back to
        // "Ready" and the wait cursor is balanced back to depth 0.
        EXPECT_EQ(ui.statusTexts.front(), "Testing the Logger status, please wait...");
        EXPECT_EQ(ui.statusTexts.back(), "Ready");
        EXPECT_EQ(ui.waitCursorDepth, 0);
        if (!editor) continue;
        EXPECT_TRUE(editor->LoggerConnected());
        EXPECT_EQ(editor->Job().PowSysNomFreq, 60);
        EXPECT_EQ(editor->Job().PowSysNomVolt, 120);
        // 105 % follows from the Logger's 60 Hz, the same as in NewJob.
        EXPECT_FLOAT_EQ(editor->Job().VoltUpperThreshShort, 105.0f);
        EXPECT_EQ(editor->Job().ClampId, c.clamp);
        // The connected job takes its maximum interval count from the Logger's intervalCapacity.
        EXPECT_EQ(editor->Job().NrIntervalMax, 20000);
        EXPECT_EQ(editor->WriteState().extendedFamily, true);
    }
}

TEST_F(JobEditorTest, NoAnswerOpensOffline) {
    // With no identity, Open still succeeds but the editor stays offline; silence is not treated
    // as a refusal.
    FakeLoggerAccess logger;  // nobody answers
    std::optional<JobEditor> editor = JobEditor::Open(kMeasFuncP, &logger, Context(), now);
    ASSERT_TRUE(editor.has_value());
    EXPECT_FALSE(editor->LoggerConnected());
    EXPECT_EQ(editor->Job().MeasFunc, kMeasFuncP);
    EXPECT_FALSE(editor->WriteState().extendedFamily);
}

TEST_F(JobEditorTest, BasicPageChecksInOrderAndFocusesTheField) {
    // NaN stands for input that is not a number.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double voltage;
        bool transformer;
        double primary;
        double secondary;
        double clamp;
        int message;
        JobField field;
    };
    // The rows prove the order of the checks: with voltage 0.9 and a transformer with zero values,
    // only the voltage is reported. Primary comes before secondary, and the clamp current is
    // checked last. 0.9 V rounds down to 0, which is below the minimum of 1.
    const Case cases[] = {
        {"all fine", 400.7, true, 20000, 100, 3000, 0, JobField::None},
        {"voltage below 1 after rounding down", 0.9, true, 0, 0, 0, 1079, JobField::NominalVoltage},
        {"voltage above 999000", 999001, false, 1, 1, 1, 1079, JobField::NominalVoltage},
        {"voltage no number", nan, false, 1, 1, 1, 1079, JobField::NominalVoltage},
        {"primary", 230, true, 0, 0, 0, 1246, JobField::PrimaryVoltage},
        {"secondary", 230, true, 230, 999001, 0, 1247, JobField::SecondaryVoltage},
        {"transformer off ignores its values", 230, false, 0, 0, 1500, 0, JobField::None},
        {"clamp current not an integer", 230, false, 1, 1, 100.5, 61714, JobField::MaxClampCurrent},
        {"clamp current above 3000", 230, false, 1, 1, 3001, 61714, JobField::MaxClampCurrent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobEditor editor = Offline();
        BasicSettings page = editor.Basic();
        page.nominalVoltage = c.voltage;
        page.voltageTransformer = c.transformer;
        page.primaryVoltage = c.primary;
        page.secondaryVoltage = c.secondary;
        page.maxClampCurrent = c.clamp;
        const CMeasurementJob before = editor.Job();
        const PageCheck check = editor.ApplyBasic(page);
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(check.field, c.field);
        // A refused page is all or nothing: the job stays byte-equal and Changed stays false.
        if (c.message != 0) {
            EXPECT_EQ(editor.Job(), before);  // nothing taken over
            EXPECT_FALSE(editor.Changed());
        }
    }
    JobEditor editor = Offline();
    BasicSettings page = editor.Basic();
    page.nominalVoltage = 400.7;
    EXPECT_TRUE(editor.ApplyBasic(page).Accepted());
    // 400.7 V is cut to 400 V, giving 40000 raw and not 40070.
    EXPECT_EQ(editor.Job().NomVoltRawVal, 40000);  // rounded down
    EXPECT_TRUE(editor.Changed());
    // Voltage 0 fails the same check; the message text names the allowed range of 1 to 999000 V.
    EXPECT_EQ(editor
                  .ApplyBasic([&] {
                      BasicSettings p = editor.Basic();
                      p.nominalVoltage = 0;
                      return p;
                  }())
                  .text,
              "The entered value for nominal voltage is out of range.\nValues must be within 1 to "
              "999000 V.");
}

TEST_F(JobEditorTest, ShortIntervalForcesOneSecondPowerAveragingAndDropsSegments) {
    JobEditor editor = Offline();
    CMeasurementJob job = editor.Job();
    job.NrMeasSectionsProg = 1;
    job.NrMeasSectionsProgStart[0] = SegmentTime(1, 8, 0);
    job.NrMeasSectionsProgEnd[0] = SegmentTime(5, 17, 0);
    // TakePage replaces the editor's whole job; it is used here to set up a scheduled segment
    // before the interval changes.
    editor.TakePage(job);
    BasicSettings page = editor.Basic();
    // A 10 s interval leaves only one-second power averaging on offer, which forces that code and
    // clears the segments.
    page.interval = 10;
    ASSERT_TRUE(editor.ApplyBasic(page).Accepted());
    EXPECT_EQ(editor.Job().PowMinMaxValInterval, kPowerAveragingSecond);
    EXPECT_EQ(editor.Job().NrMeasSectionsProg, 0);
    // The end follows the new interval: 1008 x 10 s = 2 h 48 min.
    EXPECT_EQ(editor.Job().ProgStopMeas, CTimeStamp(2024, 3, 5, 18, 18, 0));
    const std::vector<JobCode> offered = PowerAveragingTimes(10);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].code, kPowerAveragingSecond);
    EXPECT_EQ(offered[0].text, "1 second");
    // A 60 s interval offers two averaging times.
    EXPECT_EQ(PowerAveragingTimes(60).size(), 2u);

    // A switch activated job keeps no segments either.
    JobEditor other = Offline();
    other.TakePage(job);
    page = other.Basic();
    page.jobType = kJobSwitchActivated;
    ASSERT_TRUE(other.ApplyBasic(page).Accepted());
    EXPECT_EQ(other.Job().NrMeasSectionsProg, 0);
    EXPECT_EQ(other.Job().PowMinMaxValInterval, kPowerAveragingMinute);
}

TEST_F(JobEditorTest, BasicPageMapsCurrentRangesAndDerivesTheNeutral) {
    struct Case {
        const char* designation;
        uint32_t system;
        uint8_t clamp;
        double maxClamp;
        int32_t phaseBefore;  // 0.01 A
        int32_t phaseAfter;
        int16_t neutral;
    };
    // Each row gives a starting phase range in 0.01 A and the range left after the page is
    // applied. A range the chosen sensor does not offer is replaced: with the 1000/100 A offered,
    // 50 A becomes 100 A and 2000 A becomes 1000 A, while 1500 A stays on the two 302b rows.
    const Case cases[] = {
        {"Logger 304b, 3 voltage and 4 current inputs", kPowSysWye, 0, 1500, 2000, 15000, 1},
        {"Logger 302b, 3 voltage and 3 current inputs", kPowSysSplitSinglePhase, 0, 1500, 1500,
         1500, 2},
        {"Logger 302b, 3 voltage and 3 current inputs", kPowSysDelta, 0, 1500, 200000, 150000, 0},
        {"Logger 408b", kPowSysWye, 6, 1000, 5000, 10000, 1},  // 1000 A, 100 A offered
        {"Logger 408b", kPowSysWye, 5, 1000, 200000, 100000, 2},
        {"Logger 408b", kPowSysWye, 1, 3000, 1000, 1500, 2},  // 3000, 1500, 150, 15 A
        {"Logger 408b", kPowSysSinglePhase, 2, 3000, 1000, 1500, 0},
        {"Logger 408b", kPowSysWye, 0, 1500, 1000, 1500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.designation) + " sensor " + std::to_string(c.clamp));
        JobEditor editor = Offline();
        CMeasurementJob job = editor.Job();
        job.PhCurrClampRawVal = c.phaseBefore;
        editor.TakePage(job);
        BasicSettings page = editor.Basic();
        page.loggerDesignation = c.designation;
        page.powerSystemType = c.system;
        page.clampId = c.clamp;
        page.maxClampCurrent = c.maxClamp;
        ASSERT_TRUE(editor.ApplyBasic(page).Accepted());
        EXPECT_EQ(editor.Job().PhCurrClampRawVal, c.phaseAfter);
        // The neutral setting follows from the designation, the power system and the sensor
        // together.
        EXPECT_EQ(editor.Job().NeutralMeas, c.neutral);
    }
}

TEST_F(JobEditorTest, OpenFromLoggerRefusesByJobStateAndFunction) {
    struct Case {
        char state;
        bool old;
        const char* cpu;
        int message;
    };
    // States V, A, F and S refuse an old read with 1098; K refuses both reads with 962; an "f"
    // Logger running function P refuses an A editor with 1011; "f" old and "F" current open.
    const Case cases[] = {
        {'V', true, "A;1", 1098}, {'A', true, "A;1", 1098}, {'F', true, "A;1", 1098},
        {'S', true, "A;1", 1098}, {'K', false, "A;1", 962}, {'K', true, "A;1", 962},
        {'f', true, "P;1", 1011}, {'f', true, "A;1", 0},    {'F', false, "A;1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.state) + (c.old ? " old" : " current"));
        ui = {};
        JobEditor editor = Offline();
        FakeLoggerAccess logger;
        CLoggerInfo info = Logger408(c.state);
        info.FuncCPU = c.cpu;
        info.FuncDSP = c.cpu;
        logger.identity = JobLoggerIdentity{info, true};
        // Different texts in the old and current jobs show which of the two the editor read.
        logger.old.JobText[0] = "old";
        logger.current.JobText[0] = "current";
        const JobEditor::OpenResult result = editor.OpenFromLogger(c.old, logger);
        EXPECT_EQ(ui.MessageIds(), c.message ? std::vector<int>{c.message} : std::vector<int>{});
        if (c.message == 0) {
            EXPECT_EQ(result, JobEditor::OpenResult::Opened);
            EXPECT_EQ(editor.Job().JobText[0], c.old ? "old" : "current");
        } else {
            EXPECT_EQ(result, JobEditor::OpenResult::Refused);
            // A refused open never reached ReadJob's counter, so the refusal happened before
            // reading.
            EXPECT_EQ(logger.reads, 0);
            // After a refusal the editor still holds its offline default job, whose first text
            // line is empty.
            EXPECT_EQ(editor.Job().JobText[0], "");
        }
    }
}

TEST_F(JobEditorTest, UnsavedChangesAskFirst) {
    struct Case {
        bool answerYes;
        std::optional<std::string> savePath;
        JobEditor::OpenResult result;
    };
    // The recording interface answers Yes or No; Yes saves through Save As.
    const Case cases[] = {
        {false, std::nullopt, JobEditor::OpenResult::Opened},             // No drops the changes
        {true, std::nullopt, JobEditor::OpenResult::Cancelled},           // Save As cancelled
        {true, std::string("saved.aua"), JobEditor::OpenResult::Opened},  // saved first
    };
    for (const Case& c : cases) {
        ui = {};
        ui.answerYes = c.answerYes;
        // saveAnswer is the path that the recording Save As dialog returns; when it is left unset,
        // Save As is cancelled.
        if (c.savePath) ui.saveAnswer = dir.File(*c.savePath);
        JobEditor editor = Offline();
        CMeasurementJob job = editor.Job();
        job.JobText[0] = "edited";
        // Editing through TakePage marks the editor changed, so OpenFromLogger must ask first.
        editor.TakePage(job);
        FakeLoggerAccess logger;
        logger.identity = JobLoggerIdentity{Logger408('F'), true};
        EXPECT_EQ(editor.OpenFromLogger(false, logger), c.result);
        // Exactly one question, question 194, is asked, and it offers Cancel as well as Yes and
        // No.
        ASSERT_EQ(ui.asked.size(), 1u);
        EXPECT_EQ(ui.asked[0].id, 194);
        EXPECT_TRUE(ui.asked[0].withCancel);
        if (c.savePath) {
            EXPECT_EQ(editor.FilePath(), dir.File(*c.savePath));
            // After Save As the editor keeps the path, and the title gains it after " - ".
            EXPECT_EQ(editor.Title(), "Set up a Logger for function A - " + dir.File(*c.savePath));
            JobEditor reopened = Offline();
            ASSERT_TRUE(reopened.LoadJobFile(dir.File(*c.savePath)));
            // A fresh editor loading the saved file gets the edited text back, proving that the
            // save happened before the open.
            EXPECT_EQ(reopened.Job().JobText[0], "edited");
        }
    }
}

TEST_F(JobEditorTest, AJobIsCheckedAsThePagesWouldRefuseIt) {
    struct Case {
        const char* name;
        void (*change)(CMeasurementJob&);
        int message;
    };
    const Case cases[] = {
        {"defaults", [](CMeasurementJob&) {}, 0},
        {"tolerance 25 %", [](CMeasurementJob& j) { j.VoltUpperThreshShort = 125; }, 752},
        {"two equal channels",
         [](CMeasurementJob& j) {
             j.NrInterHarm = 2;
             for (size_t i : {0u, 1u}) {
                 j.HarmOrder[i] = 350;
                 j.HarmFreqSync[i] = 1;
                 j.HarmMeasPrinciple[i] = 2;
             }
         },
         883},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMeasurementJob job = Offline().Job();
        c.change(job);
        // The job goes through a file and LoadJobFile, so CheckJobPages judges a loaded job the
        // same way the pages would.
        ASSERT_EQ(SaveJobFile(job, dir.File("job.aua"), ui), JobSaveResult::Saved);
        JobEditor editor = Offline();
        ASSERT_TRUE(editor.LoadJobFile(dir.File("job.aua")));
        EXPECT_EQ(CheckJobPages(editor).message, c.message);
    }
}

// Offline, a template keeps its own frequency, voltages and sensor: the offline defaults are
// those of a job without one. Opening the template's file on the PC gives the same job.
TEST_F(JobEditorTest, OfflineTemplateKeepsItsSystemAndAgreesWithOpeningItsFile) {
    settings.Write(setting::LastUsedClamp, 5);
    settings.Write(setting::MaxClampCurrent, 2000);
    CMeasurementJob made;
    made.MeasFunc = kMeasFuncA;
    made.PowSysNomFreq = 60;
    made.PowSysNomVolt = 120;
    made.NomVoltRawVal = 12000;
    made.VoltUpperThreshShort = 105;
    made.InstrHardwNr = 400;
    made.ClampId = 3;
    made.MaxClampCurr = 1000;
    // The template file carries its own 60 Hz, 120 V, sensor 3 and 1000 A, unlike the settings'
    // sensor 5 and 2000 A.
    ASSERT_TRUE(WriteJobFile(dir.File("sixty.aua"), made));
    struct Case {
        const char* stored;  // the template setting
        int16_t frequency;
        int16_t voltage;
        int32_t nominal;
        uint8_t clamp;
        uint16_t maxClamp;
    };
    const Case cases[] = {
        {"", 50, 230, 23000, 5, 2000},
        {"sixty.aua", 60, 120, 12000, 3, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        settings.Write(setting::JobTemplateA, std::string(c.stored));
        const JobEditor editor = Offline();
        EXPECT_EQ(editor.Job().PowSysNomFreq, c.frequency);
        EXPECT_EQ(editor.Job().PowSysNomVolt, c.voltage);
        EXPECT_EQ(editor.Job().NomVoltRawVal, c.nominal);
        EXPECT_EQ(editor.Job().ClampId, c.clamp);
        EXPECT_EQ(editor.Job().MaxClampCurr, c.maxClamp);
        // Loading a template when the editor opens does not count as a change.
        EXPECT_FALSE(editor.Changed());
    }
    settings.Write(setting::JobTemplateA, std::string("sixty.aua"));
    const JobEditor fromTemplate = Offline();
    settings.Write(setting::JobTemplateA, std::string());
    JobEditor fromFile = Offline();
    ASSERT_TRUE(fromFile.LoadJobFile(dir.File("sixty.aua")));
    // An editor opened with the template holds the same job as one that loads the template file by
    // hand.
    EXPECT_EQ(fromFile.Job(), fromTemplate.Job());
}

// An editor opened on a Logger fits the job's current inputs to the Logger's sensor at once,
// as its basic page does (and as "job new --logger" stores it), so the first check of the
// untouched page changes nothing and "Open" has nothing to ask about.
TEST_F(JobEditorTest, UntouchedEditorOnALoggerIsFittedToItsSensorAndStaysUnchanged) {
    struct Case {
        const char* type;
        uint8_t clamp;
        uint16_t maxClamp;
        int32_t range;  // 0.01 A
        int16_t neutral;
        int16_t currents;
    };
    const Case cases[] = {
        {"408b", 5, 1000, 100000, 2, 1},  // 1000 A and 100 A offered: 1500 A moves to 1000 A
        {"408b", 6, 600, 60000, 1, 1},
        {"408b", 2, 3000, 150000, 1, 1},  // 3000, 1500, 150, 15 A: 1500 A stays
        {"408b", 0, 1500, 150000, 0, 0},
        {"404b", 0, 1500, 150000, 1, 1},  // four inputs of its own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " sensor " << int(c.clamp));
        ui = {};
        FakeLoggerAccess logger;
        CLoggerInfo info = Logger408();
        info.HardwType = c.type;
        info.ClampId = c.clamp;
        info.MaxClampCurr = c.maxClamp;
        logger.identity = JobLoggerIdentity{info, true};
        std::optional<JobEditor> editor = JobEditor::Open(kMeasFuncA, &logger, Context(), now);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->Job().PhCurrClampRawVal, c.range);
        // The neutral range is fitted to the same value as the phase range.
        EXPECT_EQ(editor->Job().NeutralClampCurrRawVal, c.range);
        EXPECT_EQ(editor->Job().NeutralMeas, c.neutral);
        EXPECT_EQ(editor->Job().CurrPowSys, c.currents);
        // Re-applying the untouched page is accepted and leaves Changed false, because opening
        // already did the same fitting.
        ASSERT_TRUE(editor->ApplyBasic(editor->Basic()).Accepted());
        EXPECT_FALSE(editor->Changed());

        // A job read from the Logger with ranges of another sensor is fitted as it comes in.
        logger.current.MeasFunc = kMeasFuncA;
        // 2500 A ranges belong to no offered range, so they must be fitted as the job is read.
        logger.current.PhCurrClampRawVal = 250000;
        logger.current.NeutralClampCurrRawVal = 250000;
        ASSERT_EQ(editor->OpenFromLogger(false, logger), JobEditor::OpenResult::Opened);
        EXPECT_TRUE(ui.asked.empty());
        // Because reading already fitted the job, the page changes nothing and a second open has
        // no unsaved changes to ask about.
        ASSERT_TRUE(editor->ApplyBasic(editor->Basic()).Accepted());
        EXPECT_FALSE(editor->Changed());
        EXPECT_EQ(editor->OpenFromLogger(false, logger), JobEditor::OpenResult::Opened);
        // If a question was asked, its id is printed to help find the cause.
        EXPECT_TRUE(ui.asked.empty()) << "asked " << ui.asked.front().id;
    }
}

// The nominal voltage of a new job is the Logger's system voltage, so that the event
// thresholds refer to it; a template's own nominal voltage follows the Logger only where it
// was the template's system voltage without a transformer.
TEST_F(JobEditorTest, NominalVoltageFollowsTheLoggersSystemVoltage) {
    CMeasurementJob plain;
    plain.MeasFunc = kMeasFuncA;
    ASSERT_TRUE(WriteJobFile(dir.File("plain.aua"), plain));
    CMeasurementJob transformer = plain;
    transformer.VoltTransformer = 1;
    // The transformer template's nominal raw value equals its primary raw value, so it does not
    // follow the Logger's supply.
    transformer.VoltPrimaryRawVal = 2000000;
    transformer.VoltSecondaryRawVal = 10000;
    transformer.NomVoltRawVal = 2000000;
    ASSERT_TRUE(WriteJobFile(dir.File("transformer.aua"), transformer));
    struct Case {
        const char* stored;
        int supply;  // 1: 230 V, 2: 120 V
        int16_t voltage;
        int32_t nominal;
    };
    // With no template or a plain template, the nominal value comes from the Logger's supply. The
    // transformer template gets 120 V as its system voltage but keeps its own nominal value of
    // 2000000.
    const Case cases[] = {
        {"", 1, 230, 23000},
        {"", 2, 120, 12000},
        {"plain.aua", 2, 120, 12000},
        {"transformer.aua", 2, 120, 2000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " supply " << c.supply);
        settings.Write(setting::JobTemplateA, std::string(c.stored));
        FakeLoggerAccess logger;
        CLoggerInfo info = Logger408();
        info.HardwSupplyVoltage = c.supply;
        logger.identity = JobLoggerIdentity{info, true};
        std::optional<JobEditor> editor = JobEditor::Open(kMeasFuncA, &logger, Context(), now);
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->Job().PowSysNomVolt, c.voltage);
        EXPECT_EQ(editor->Job().NomVoltRawVal, c.nominal);
    }
}

}  // namespace
}  // namespace varelo
