/*
 * Checks the limit-value editor model and the sub-models it hands out. The field checks,
 * description cleanup, file-name completion and histogram labels are tested as free functions.
 * Taking field texts over into the working set is tested against a fixture that writes a default
 * 50-Hz set into a temporary folder and starts the editor on it. Sub-models for harmonics and
 * signalling are taken from the editor, edited with Set, Accept or list moves, and handed back
 * with TakeHarmonics or TakeSignalling, which is what sets the model's flags and Changed state.
 * Saving, the "save changes?" question and the printout lines are checked through a recording
 * interface whose Ask answers with a chosen button.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/StringTable.h"
#include "evaluation/LimitEditor/HarmonicLimitsModel.h"
#include "evaluation/LimitEditor/InterharmonicLimitsModel.h"
#include "evaluation/LimitEditor/LimitEditorModel.h"
#include "evaluation/LimitEditor/LimitPrintLines.h"
#include "evaluation/LimitEditor/SignallingLimitsModel.h"
#include "evaluation/LimitEditor/VseModel.h"
#include "evaluation/LimitValueFile.h"
#include "support/RecordingUserInterface.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

// Answers "Save changes?" with a chosen button.
class AnsweringUi : public test::RecordingUserInterface {
public:
    // Cancel unless a test sets another answer before the question is asked.
    Answer answer = Answer::Cancel;
    // Each question is recorded before the answer is returned, so tests can check its id and
    // whether it offers Cancel.
    Answer Ask(const Question& question) override {
        asked.push_back(question);
        return answer;
    }
};

// Reads the whole file as raw bytes, so an unchanged file compares equal byte for byte.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LimitEditorModelTest : public ::testing::Test {
protected:
    test::TempDir folder;
    AnsweringUi ui;
    // Constructed after folder and ui, whose members it is given, so the declaration order must
    // stay as written.
    CLimitEditorModel model{ui, folder.Path()};

    // The default 50-Hz set in a file of its own, opened in the editor.
    std::string StartWithDefaults(const std::string& name = "set.gwd") {
        CLimitValues defaults;
        defaults.SetDefaults(50);
        const std::string path = folder.Path() + "/" + name;
        EXPECT_TRUE(WriteLimitFile(path, defaults));
        // Starts the editor on the file just written, with 50 as the nominal frequency.
        model.Start(path, 50);
        return path;
    }
};

TEST(LimitEditorFields, OutOfRangeEntriesAreReplacedByTheirResetValue) {
    struct Case {
        LimitField field;
        std::string typed;
        std::string shown;
    };
    const Case cases[] = {
        {LimitField::Histogram, "101", "95"},
        {LimitField::Histogram, "-1", "95"},
        {LimitField::Histogram, "90", "90"},
        {LimitField::NplusTol95, "-3", "0.00"},
        {LimitField::NplusTol95, "150", "100.00"},
        {LimitField::NplusTol95, "7.126", "7.13"},       // reshown with two decimals
        {LimitField::NminusTol95, "-250.5", "-250.50"},  // no range
        {LimitField::FplusTol95, "0", "1"},
        {LimitField::FminusTol95, "21", "1"},
        {LimitField::FplusTol100, "21", "4"},
        {LimitField::FminusTol100, "0", "6"},
        {LimitField::FminusTol100, "20", "20"},
        {LimitField::FlickPst, "31", "1.00"},
        {LimitField::FlickPlt, "-0.5", "1.00"},
        {LimitField::VoltUnbal, "100.5", "2.00"},
        // A 16-bit count: above 32767 it would wrap negative.
        {LimitField::NrEvents, "32767", "32767"},
        {LimitField::NrEvents, "32768", "100"},
        {LimitField::NrEvents, "51050", "100"},
        {LimitField::NrEvents, "-1", "100"},
        {LimitField::NrEvents, "abc", "previous"},    // not a number: the field keeps its text
        {LimitField::InterruptionLimit, "55", "55"},  // refused only when taken over
    };
    // The third argument is the field's current text, which comes back unchanged when the typed
    // text is not a number, as the "abc" case shows. Other entries come back reshown, or replaced
    // by their reset value when out of range.
    for (const Case& c : cases) {
        EXPECT_EQ(CLimitEditorModel::CheckField(c.field, c.typed, "previous"), c.shown)
            << LimitFieldName(c.field) << " " << c.typed;
    }
}

TEST(LimitEditorFields, DescriptionKeepsWhatTheFileCanHold) {
    EXPECT_EQ(LimitDescription("a\nb"), "a\r\nb");
    // "</t>" would end the item early; removing one must not leave another.
    EXPECT_EQ(LimitDescription("x</t>y=<</t>/t>z"), "xy=z");
    // 400 characters are cut to 360.
    EXPECT_EQ(LimitDescription(std::string(400, 'a')).size(), 360u);
    // A cut never splits a line break or a character.
    EXPECT_EQ(LimitDescription(std::string(359, 'a') + "\nb"), std::string(359, 'a'));
    // Each two-byte UTF-8 character counts as one. 359 + 1 = 360 fits, while the second would be
    // the 361st and is dropped without splitting its bytes.
    EXPECT_EQ(LimitDescription(std::string(359, 'a') + "\xC3\xA4\xC3\xA4"),
              std::string(359, 'a') + "\xC3\xA4");
}

TEST(LimitEditorFields, HistogramLabelsFollowTheValue) {
    // The typed value is put into all three labels.
    const auto labels = CLimitEditorModel::HistogramLabels("90");
    EXPECT_EQ(labels[0], " 90 % of the time");
    EXPECT_EQ(labels[1], " 90% of the time, Flicker Plt");
    EXPECT_EQ(labels[2], " 90% of the time, Unbalance");
}

TEST(LimitEditorFields, ExtensionCompletion) {
    EXPECT_EQ(CompleteLimitFileExtension("/tmp/a"), "/tmp/a.gwd");
    // A trailing dot is completed to .gwd rather than doubled.
    EXPECT_EQ(CompleteLimitFileExtension("/tmp/a."), "/tmp/a.gwd");
    // An extension in capitals is kept as it is.
    EXPECT_EQ(CompleteLimitFileExtension("/tmp/a.GWD"), "/tmp/a.GWD");
    EXPECT_EQ(CompleteLimitFileExtension("/tmp/x.d/a"), "/tmp/x.d/a");  // the folder's "."
}

TEST_F(LimitEditorModelTest, StartsWithTheLimitFileOrANewDefaultSet) {
    const std::string path = StartWithDefaults();
    EXPECT_EQ(model.FileName(), path);
    EXPECT_EQ(model.Title(), "Limit value level file - " + path);
    // A missing file gives an unnamed default set for the given 60 Hz, and that set does not count
    // as changed.
    model.Start(folder.Path() + "/missing.gwd", 60);
    EXPECT_EQ(model.FileName(), "NoName.gwd");
    EXPECT_EQ(model.Working().PowSysNomFreq, 60);
    EXPECT_FALSE(model.Changed());
}

TEST_F(LimitEditorModelTest, TakingOverRefusesABadInterruptionLimitAndTakesNothing) {
    StartWithDefaults();
    LimitFieldTexts fields = model.FieldTexts();
    // NrEvents is typed as 200 so that it can show nothing was taken while the interruption limit
    // is refused: it stays 100.
    fields[size_t(LimitField::NrEvents)] = "200";
    for (const char* bad : {"0", "41", "x"}) {
        fields[size_t(LimitField::InterruptionLimit)] = bad;
        const LimitCheck check = model.TakeOver(fields);
        EXPECT_EQ(check.message, 61714) << bad;
        EXPECT_EQ(check.text, "Please enter an integer between 1 and 40.");
        EXPECT_EQ(check.field, int(LimitField::InterruptionLimit));
        EXPECT_EQ(model.Working().NrEvents, 100);
    }
    fields[size_t(LimitField::InterruptionLimit)] = "40";
    fields[size_t(LimitField::NrEvents)] = "40000";  // taken over with the field's own rule
    EXPECT_TRUE(model.TakeOver(fields).Ok());
    EXPECT_EQ(model.Working().InterruptionLimit, 40);
    // 40000 is above 32767, so the field's rule stores its reset value 100, as CheckField does.
    EXPECT_EQ(model.Working().NrEvents, 100);
    EXPECT_TRUE(model.Changed());
}

TEST_F(LimitEditorModelTest, UntouchedDecimalsKeepTheirFullValue) {
    CLimitValues limits;
    limits.SetDefaults(50);
    limits.FlickPst = 0.125f;  // shown as 0.13
    const std::string path = folder.Path() + "/fine.gwd";
    ASSERT_TRUE(WriteLimitFile(path, limits));
    model.Start(path, 50);
    // Taking over the fields as shown ("0.13") must not round the stored 0.125, so nothing counts
    // as changed.
    ASSERT_TRUE(model.TakeOver(model.FieldTexts()).Ok());
    EXPECT_FALSE(model.Changed());
    LimitFieldTexts fields = model.FieldTexts();
    fields[size_t(LimitField::FlickPst)] = "0.1251";  // taken as typed
    ASSERT_TRUE(model.TakeOver(fields).Ok());
    EXPECT_EQ(model.Working().FlickPst, 0.1251f);
    EXPECT_TRUE(model.Changed());
}

TEST_F(LimitEditorModelTest, ALeftFieldShowsTwoDecimalsButStandsForWhatWasTyped) {
    StartWithDefaults();
    const size_t unbalance = size_t(LimitField::VoltUnbal), pst = size_t(LimitField::FlickPst);
    EXPECT_EQ(model.LeaveField(LimitField::VoltUnbal, "0.125"), "0.12");
    EXPECT_EQ(model.LeaveField(LimitField::FlickPst, "45"), "1.00");  // out of range: reset
    EXPECT_EQ(model.LeaveField(LimitField::FlickPst, "x"), "1.00");   // no number: kept
    EXPECT_EQ(model.FieldShown(LimitField::VoltUnbal), "0.12");
    LimitFieldTexts fields = model.FieldTexts();
    fields[unbalance] = "0.12";  // what the fields show now
    fields[pst] = "1.00";
    // The fields show "0.12" and "1.00", but the model remembers that 0.125 was typed, so TakeOver
    // stores 0.125. The reset 1.00 stands for itself.
    ASSERT_TRUE(model.TakeOver(fields).Ok());
    EXPECT_EQ(model.Working().VoltUnbal, 0.125f);
    EXPECT_EQ(model.Working().FlickPst, 1.0f);

    // Typed over after leaving: the field's own text counts.
    EXPECT_EQ(model.LeaveField(LimitField::VoltUnbal, "0.375"), "0.38");
    fields = model.FieldTexts();
    // A text that differs from what LeaveField showed replaces the remembered value.
    fields[unbalance] = "0.5";
    ASSERT_TRUE(model.TakeOver(fields).Ok());
    EXPECT_EQ(model.Working().VoltUnbal, 0.5f);

    // A file opened afterwards shows its own values, with nothing typed behind them.
    EXPECT_EQ(model.LeaveField(LimitField::VoltUnbal, "0.125"), "0.12");
    CLimitValues defaults;
    defaults.SetDefaults(50);
    const std::string other = folder.Path() + "/other.gwd";
    ASSERT_TRUE(WriteLimitFile(other, defaults));
    // Open forgets the typed values, so the shown 2.00 is taken as 2.
    ASSERT_TRUE(model.Open(other));
    EXPECT_EQ(model.FieldShown(LimitField::VoltUnbal), "2.00");
    ASSERT_TRUE(model.TakeOver(model.FieldTexts()).Ok());
    EXPECT_EQ(model.Working().VoltUnbal, 2.0f);
}

TEST_F(LimitEditorModelTest, HarmonicsOkOnTheDefaultSetChangesNothing) {
    const std::string path = StartWithDefaults();
    const std::string before = FileBytes(path);
    CHarmonicLimitsModel harmonics = model.Harmonics(false);
    EXPECT_EQ(harmonics.Lists().Right().size(), 24u);  // orders 2 to 25
    EXPECT_EQ(harmonics.Lists().Left().size(), 25u);   // 26 to 50, with 0
    // The second argument is the width of the key: 2 gives "26" here, and 4 gives "0100" in the
    // signalling test.
    EXPECT_EQ(LimitItemText(harmonics.Lists().Left().front(), 2), "26\t0.00");
    // Accepting with the THD text unchanged must leave the set as it was.
    ASSERT_TRUE(harmonics.Accept(harmonics.ThdText()).Ok());
    model.TakeHarmonics(harmonics);
    // No sub-dialog flag is set when nothing changed, so Save below leaves the file's bytes
    // identical.
    EXPECT_EQ(model.Flags(), 0);
    EXPECT_FALSE(model.Changed());
    ASSERT_TRUE(model.Save());
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LimitEditorModelTest, UnselectedOrderKeepsItsNegatedValueAndIsSavedAsZero) {
    CLimitValues limits;
    limits.SetDefaults(50);
    limits.SetHarmonicLimit(3, 0);
    const std::string path = folder.Path() + "/order3.gwd";
    ASSERT_TRUE(WriteLimitFile(path, limits));
    model.Start(path, 50);

    CHarmonicLimitsModel first = model.Harmonics(false);
    ASSERT_EQ(first.Lists().Left().front().key, 3);
    EXPECT_EQ(LimitItemText(first.Lists().Left().front(), 2), "03\t5.00");  // the default offered
    ASSERT_TRUE(first.Accept(first.ThdText()).Ok());
    model.TakeHarmonics(first);
    // An unselected order is kept negated: −5 keeps the offered 5 % while marking it as not
    // selected.
    EXPECT_EQ(model.Working().HarmonicLimit(3), -5.0f);
    EXPECT_EQ(model.Flags(), CLimitEditorModel::kVoltageHarmonics);
    EXPECT_TRUE(model.Changed());

    // Once confirmed, the list shows the kept value, which moves back selected.
    CHarmonicLimitsModel second = model.Harmonics(false);
    EXPECT_EQ(LimitItemText(second.Lists().Left().front(), 2), "03\t5.00");

    // Save writes unselected orders as 0 but leaves the working value negative, and it clears the
    // flags and the Changed state.
    ASSERT_TRUE(model.Save());
    CLimitValues read;
    ASSERT_TRUE(ReadLimitFile(path, read));
    EXPECT_EQ(read.HarmonicLimit(3), 0.0f);
    EXPECT_NE(FileBytes(path).find("<t>Harm29=0</t>"), std::string::npos);  // order 3: 3 x 10 - 1
    EXPECT_EQ(model.Flags(), 0);
    EXPECT_FALSE(model.Changed());
    EXPECT_EQ(model.Working().HarmonicLimit(3), -5.0f);  // still unselected while open
}

TEST_F(LimitEditorModelTest, ZeroOrderAfterAConfirmedDialogShowsZero) {
    CLimitValues limits;
    limits.SetDefaults(50);
    limits.SetHarmonicLimit(3, 0);
    const std::string path = folder.Path() + "/zero.gwd";
    ASSERT_TRUE(WriteLimitFile(path, limits));
    model.Start(path, 50);
    CHarmonicLimitsModel first = model.Harmonics(false);
    ASSERT_TRUE(first.Set("3", "0").Ok());  // selected, but 0
    ASSERT_TRUE(first.Set("4", "0.7").Ok());
    ASSERT_TRUE(first.Accept(first.ThdText()).Ok());
    model.TakeHarmonics(first);
    ASSERT_EQ(model.Flags(), CLimitEditorModel::kVoltageHarmonics);
    // An order selected with 0 stays 0 rather than negated, so the list later shows 0.00 instead
    // of the default.
    EXPECT_EQ(model.Working().HarmonicLimit(3), 0.0f);
    CHarmonicLimitsModel after = model.Harmonics(false);
    EXPECT_EQ(LimitItemText(after.Lists().Left().front(), 2), "03\t0.00");
}

TEST(LimitEditorSubDialogs, SetChecksInOrderAndNamesTheField) {
    CLimitValues limits;
    limits.SetDefaults(50);
    CHarmonicLimitsModel voltage(CHarmonicLimitsModel::Mode::Voltage, limits, false);
    struct Case {
        std::string order, value;
        int message, field;
    };
    const Case cases[] = {
        {"1", "1", 171, CHarmonicLimitsModel::kOrder},
        {"51", "200", 171, CHarmonicLimitsModel::kOrder},
        {"x", "1", 171, CHarmonicLimitsModel::kOrder},
        {"7", "100.01", 166, CHarmonicLimitsModel::kValue},
        {"7", "-1", 166, CHarmonicLimitsModel::kValue},
        {"7", "2.345", 0, 0},
    };
    // The order is checked before the value, so "51" with "200" reports only the order. A refusal
    // names the field to return to.
    for (const Case& c : cases) {
        const LimitCheck check = voltage.Set(c.order, c.value);
        EXPECT_EQ(check.message, c.message) << c.order << " " << c.value;
        if (!check.Ok()) {
            EXPECT_EQ(check.field, c.field);
        }
    }
    EXPECT_EQ(voltage.Set("51", "1").text, "The rank of the harmonic must be within 2 to 50.");
    EXPECT_EQ(voltage.Set("7", "101").text,
              "The value for the limit value must be within 0% to 100%");
    // Current limits have no percent range.
    CHarmonicLimitsModel current(CHarmonicLimitsModel::Mode::Current, limits, false);
    // Current limits accept 150, which voltage limits would refuse.
    EXPECT_TRUE(current.Set("5", "150").Ok());

    CSignallingLimitsModel signalling(limits);
    std::string frequency = "3007";
    // The frequency is passed by reference and rounded down to a multiple of 5 before the range
    // check: 3007 becomes 3005, still above 3000, so it is refused.
    EXPECT_EQ(signalling.Set(frequency, "1").message, 164);
    EXPECT_EQ(frequency, "3005");  // shown rounded down
    frequency = "99";
    EXPECT_EQ(signalling.Set(frequency, "1").text,
              "The frequency must be within 100 Hz to 3000 Hz");
    frequency = "217";
    // 217 becomes 215, which is within range, so the refusal concerns the value 120.
    EXPECT_EQ(signalling.Set(frequency, "120").message, 166);
    EXPECT_EQ(frequency, "215");
}

TEST(LimitEditorSubDialogs, SignallingOkKeepsOnlyTheSelectedFrequencies) {
    CLimitValues limits;
    limits.SetDefaults(50);
    limits.ClearSignalling();
    CSignallingLimitsModel model(limits);
    EXPECT_TRUE(model.Lists().Right().empty());
    EXPECT_EQ(LimitItemText(model.Lists().Left().front(), 4), "0100\t8.70");
    std::string frequency = "1052";
    ASSERT_TRUE(model.Set(frequency, "3.5").Ok());
    // Moving row 0 returns 0, because the next row moves up into that place.
    EXPECT_EQ(model.Lists().MoveRight(0), 0);  // 100 Hz selected; the next row takes its place
    // Limits holds only the frequencies in the right-hand (selected) list.
    const auto result = model.Limits();
    limits.SignallingVolt = result;
    EXPECT_EQ(limits.SignallingLimit(1050), 3.5f);
    EXPECT_EQ(limits.SignallingLimit(100), 8.7f);
    EXPECT_EQ(limits.SignallingLimit(105), 0.0f);  // unselected: dropped
}

TEST(LimitEditorSubDialogs, InterharmonicBinsAndTheirLimitOfTen) {
    CLimitValues limits;
    limits.SetDefaults(50);
    CInterharmonicLimitsModel model(limits);
    EXPECT_EQ(CInterharmonicLimitsModel::BinText(95, 50), "0095-0104");
    EXPECT_EQ(CInterharmonicLimitsModel::BinText(110, 50), "0110-0114");
    EXPECT_EQ(CInterharmonicLimitsModel::BinText(2995, 60), "2995-3000");
    std::string frequency = "100";
    ASSERT_TRUE(model.Set(frequency, "0.5").Ok());
    // The typed frequency is moved to its bin's start, so 100 becomes 95.
    EXPECT_EQ(frequency, "95");
    EXPECT_EQ(model.ItemText(model.Items()[0]), "0095-0104\t0.50");
    // Adds rows 10 Hz apart until ten are listed, the most the model takes.
    for (int f = 110; model.Items().size() < 10; f += 10) {
        frequency = std::to_string(f);
        ASSERT_TRUE(model.Set(frequency, "0.2").Ok());
    }
    frequency = "2000";
    // An eleventh bin is refused and the list keeps ten rows.
    const LimitCheck eleventh = model.Set(frequency, "0.2");
    EXPECT_EQ(eleventh.message, 169);
    EXPECT_EQ(model.Items().size(), 10u);
    frequency = "97";  // the same bin: replaced
    EXPECT_TRUE(model.Set(frequency, "0.9").Ok());
    frequency = "0";
    // 0 Hz is refused.
    EXPECT_EQ(model.Set(frequency, "1").message, 164);
    // Apply returns a new copy of the array with the bins written in, which the test then stores.
    const auto harm = model.Apply(limits.Harm);
    limits.Harm = harm;
    EXPECT_EQ(limits.InterharmonicLimit(100), 0.9f);  // bin 95 Hz, entry 18
    EXPECT_EQ(limits.Harm[18], 0.9f);
    EXPECT_EQ(limits.HarmonicLimit(2), 2.0f);  // harmonic entries untouched
    // Deleting row 9, the last of ten, returns 8 and leaves nine rows.
    EXPECT_EQ(model.Delete(9), 8);
    EXPECT_EQ(model.Items().size(), 9u);
}

TEST(LimitEditorSubDialogs, VseCalculation) {
    CLimitValues limits;
    CHarmonicLimitsModel current(CHarmonicLimitsModel::Mode::Current, limits, false);
    CVseModel vse(current.Vse());
    EXPECT_EQ(LimitItemText(vse.Parameters()[3], 2), "05\t15.00");  // standard parameters
    struct Case {
        const char *ia, *sa, *skv;
        int field;
    };
    // Each input must be greater than 0, checked in order.
    const Case refused[] = {{"0", "0", "0", CVseModel::kRatedCurrent},
                            {"10", "0.004", "1", CVseModel::kRatedPower},
                            {"10", "100", "-1", CVseModel::kShortCircuitPower}};
    // Each input must be greater than 0, checked in the order current, power, short-circuit power;
    // the first bad one is named.
    for (const Case& c : refused) {
        const LimitCheck check = vse.Accept(c.ia, c.sa, c.skv);
        EXPECT_EQ(check.message, 1378);
        EXPECT_EQ(check.field, c.field);
    }
    EXPECT_EQ(vse.Accept("0", "1", "1").text,
              "The value for 'Rated current IA' must be greater than 0.0");
    int row = -1;
    // Order 1 is refused with the same message as in the harmonic model.
    EXPECT_EQ(vse.Set("1", "3", row).message, 171);
    ASSERT_TRUE(vse.Set("7", "-2", row).Ok());
    // Order 7 lands on row 5, because the rows start at order 2. The negative value is stored as
    // 0.
    EXPECT_EQ(row, 5);
    EXPECT_EQ(vse.Parameters()[5].value, 0.0f);
    // Standard restores the standard parameters, undoing the 0 set for order 7.
    vse.Standard();
    // These inputs give a factor K of 0.1, which TakeVse applies to the parameters.
    ASSERT_TRUE(vse.Accept("10", "100", "10000").Ok());
    EXPECT_DOUBLE_EQ(vse.K(), 0.1);
    current.TakeVse(vse);
    // After TakeVse, the THD field shows 20.00.
    EXPECT_EQ(current.ThdText(), "20.00");
    ASSERT_TRUE(current.Accept(current.ThdText()).Ok());
    EXPECT_EQ(current.Limits()[5 - 2], -1.5f);  // unselected, 15 x 0.1
    EXPECT_EQ(current.Vse().ratedCurrent, 10.0f);
}

TEST_F(LimitEditorModelTest, FailedSaveShowsItsCauseAndKeepsTheChanges) {
    const std::string readOnly = folder.Path() + "/data";
    ASSERT_EQ(::mkdir(readOnly.c_str(), 0755), 0);
    CLimitValues defaults;
    defaults.SetDefaults(50);
    const std::string path = readOnly + "/En50160-50Hz.gwd";
    ASSERT_TRUE(WriteLimitFile(path, defaults));
    // The folder is made read-only after the file is written, so saving into it must fail.
    ASSERT_EQ(::chmod(readOnly.c_str(), 0555), 0);
    model.Start(path, 50);
    int expectedId = 193;
    std::string expectedText = "Access to file " + path + " denied.";
    // If the folder is still writable, as it is for root, it is renamed away instead, so the save
    // fails with "not found" rather than "access denied".
    if (::access(readOnly.c_str(), W_OK) == 0) {
        // Rights beyond the mode bits (root): the folder goes away instead.
        ::chmod(readOnly.c_str(), 0755);
        ASSERT_EQ(::rename(readOnly.c_str(), (readOnly + "-gone").c_str()), 0);
        expectedId = 814;
        expectedText = "File " + path + " not found!";
    }
    CSignallingLimitsModel signalling = model.Signalling();
    signalling.Lists().MoveAllLeft();
    model.TakeSignalling(signalling);
    ASSERT_TRUE(model.Changed());

    // The failure is reported once, and the flags and file name are kept so that the changes
    // aren't lost.
    EXPECT_FALSE(model.Save());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].id, expectedId);
    EXPECT_EQ(ui.messages[0].text, expectedText);
    EXPECT_EQ(model.Flags(), CLimitEditorModel::kSignalling);
    EXPECT_EQ(model.FileName(), path);
    // Save as starts where the user can write.
    ui.saveAnswer = folder.Path() + "/mine";
    // The answer has no extension, so .gwd is appended. A successful Save As clears the Changed
    // state.
    EXPECT_TRUE(model.SaveAs());
    EXPECT_EQ(ui.saveQuestions.back().initialFolder, folder.Path());
    EXPECT_EQ(model.FileName(), folder.Path() + "/mine.gwd");
    EXPECT_FALSE(model.Changed());
    ::chmod(readOnly.c_str(), 0755);
}

TEST_F(LimitEditorModelTest, SaveChangesQuestionBeforeCloseOrOpen) {
    const std::string path = StartWithDefaults();
    const std::string other = folder.Path() + "/other.gwd";
    CLimitValues otherSet;
    otherSet.SetDefaults(60);
    ASSERT_TRUE(WriteLimitFile(other, otherSet));
    EXPECT_TRUE(model.ConfirmDiscard());  // nothing changed: nothing asked
    EXPECT_TRUE(ui.asked.empty());

    LimitFieldTexts fields = model.FieldTexts();
    fields[size_t(LimitField::NrEvents)] = "7";
    ASSERT_TRUE(model.TakeOver(fields).Ok());

    // With Cancel, ConfirmDiscard returns false, so the close or open that asked must not go
    // ahead.
    ui.answer = Answer::Cancel;
    EXPECT_FALSE(model.ConfirmDiscard());
    ASSERT_EQ(ui.asked.size(), 1u);
    EXPECT_EQ(ui.asked[0].id, 1186);
    EXPECT_TRUE(ui.asked[0].withCancel);

    // No discards the changes without writing them, and ConfirmDiscard returns true.
    ui.answer = Answer::No;
    EXPECT_TRUE(model.ConfirmDiscard());
    CLimitValues read;
    ASSERT_TRUE(ReadLimitFile(path, read));
    EXPECT_EQ(read.NrEvents, 100);  // nothing saved

    // Yes saves the changes first, so the file now holds 7.
    ui.answer = Answer::Yes;
    EXPECT_TRUE(model.ConfirmDiscard());
    ASSERT_TRUE(ReadLimitFile(path, read));
    EXPECT_EQ(read.NrEvents, 7);

    EXPECT_TRUE(model.Open(other));
    EXPECT_EQ(model.Working().PowSysNomFreq, 60);
    // A failed Open keeps the current file name and set.
    EXPECT_FALSE(model.Open(folder.Path() + "/none.gwd"));
    EXPECT_EQ(model.FileName(), other);
}

TEST_F(LimitEditorModelTest, UnnamedSetAlwaysAsksForAName) {
    model.Start("", 50);
    // With no answer the save dialog is cancelled, so Save returns false and the set stays
    // unnamed.
    ui.saveAnswer.reset();
    EXPECT_FALSE(model.Save());
    ASSERT_EQ(ui.saveQuestions.size(), 1u);
    EXPECT_EQ(ui.saveQuestions[0].title, "Open limit level file");
    EXPECT_EQ(ui.saveQuestions[0].defaultExtension, "GWD");
    EXPECT_EQ(ui.saveQuestions[0].initialFolder, folder.Path());
    EXPECT_EQ(model.FileName(), "NoName.gwd");
}

TEST(LimitPrintout, LinesInOrderWithNoneForEmptyLists) {
    CLimitValues limits;
    limits.SetDefaults(50);
    limits.ClearSignalling();
    limits.SetInterharmonicLimit(120, 0.4f);
    limits.Text = "Site A";
    const auto lines = LimitPrintLines(limits, "/x/a.gwd");
    using Style = LimitPrintLine::Style;
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0],
              (LimitPrintLine{Style::Title, "Limit value level file:  /x/a.gwd", "", ""}));
    EXPECT_EQ(lines[1].parameter, "Site A");
    EXPECT_EQ(lines[2], (LimitPrintLine{Style::Header, "Parameter", "Value", "Unit"}));
    EXPECT_EQ(lines[3], (LimitPrintLine{Style::Row, "Values within tolerance", "95", "%"}));
    EXPECT_EQ(lines[5],
              (LimitPrintLine{Style::Row, "positive tolerance, 95% of the time", "10.00", "%"}));
    // Returns the line after the first one with the given parameter text, or an empty line when
    // the heading is missing or last.
    auto after = [&](const std::string& heading) {
        for (size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].parameter == heading) return lines[i + 1];
        return LimitPrintLine{};
    };
    EXPECT_EQ(after("Voltage harmonics"), (LimitPrintLine{Style::Row, "02", "2.00", "%"}));
    // An empty list prints a single "No" row under its heading.
    EXPECT_EQ(after("Current harmonics").parameter, "No");
    EXPECT_EQ(after("Mains signaling voltage").parameter, "No");
    EXPECT_EQ(after("Interharmonics harmonics"),
              (LimitPrintLine{Style::Row, "0120 Hz", "0.40", "%"}));
    EXPECT_EQ(after("Fundamental, fn"),
              (LimitPrintLine{Style::Row, "positive tolerance, 99.5% of the time", "1", "%"}));
}

}  // namespace
}  // namespace varelo
