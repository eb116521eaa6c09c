/*
 * Tests the start-up path: LanguageLoader choosing and loading a module, ApplyStartupSettings
 * filling in defaults and repairing stored values, ReadHarmonicOptions and ReadDisplaySwitches
 * copying keys into AppOptions, how Settings reports failed writes, and the command-line parser.
 * Start() runs the loader, then ApplyStartupSettings, then ReadHarmonicOptions, and records the
 * loaded language. SetUp writes an English module into the data folder before each test. TearDown
 * clears the loaded module from the Strings singleton so that no language carries over into the
 * next test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Language.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "app/StringTable.h"
#include "support/RecordingUserInterface.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

class StartupSettingsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::TempDir data;  // the data folder with the language modules and the default limit file
    SettingsStore store{dir.File("Orbant/Varelo.conf")};
    Settings settings{store};
    test::RecordingUserInterface ui;
    AppOptions options;

    // The loader needs an English module in the data folder to load anything.
    void SetUp() override { data.Write("VareloENG.lng", "174\tVarelo\n"); }
    // Strings is a process-wide singleton, so the module loaded by one test is cleared before the
    // next.
    void TearDown() override { Strings::Instance().ClearModule(); }

    void Start() {
        LanguageLoader languages(settings, ui, data.Path());
        ApplyStartupSettings(settings, options, languages, data.Path());
        ReadHarmonicOptions(settings, options);
        loadedLanguage = languages.LoadedLanguage();
    }
    int loadedLanguage = 0;
};

TEST_F(StartupSettingsTest, FreshInstallationStartsWithTheDocumentedDefaults) {
    // With the default limit file present, LimitFile is set to its full path in the data folder.
    data.Write(kDefaultLimitFileName, "limits");
    Start();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(loadedLanguage, kEnglish);
    EXPECT_EQ(settings.ReadInt(setting::DialogLanguage), kEnglish);
    EXPECT_EQ(settings.ReadInt(setting::Frequency), 50);
    EXPECT_EQ(settings.ReadInt(setting::ComPort), 1);
    EXPECT_EQ(settings.ReadString(setting::BaudRate), "115200");
    EXPECT_EQ(settings.ReadString(setting::LimitFile), data.File(kDefaultLimitFileName));
    EXPECT_TRUE(options.En50160WarningHidden());
    EXPECT_FALSE(options.FlickerHidden());
    EXPECT_FALSE(options.ThdHidden());
    EXPECT_EQ(options.VoltageHarmonicReference(), kHarmonicsInNominal);
    EXPECT_EQ(options.CurrentHarmonicReference(), kHarmonicsAbsolute);
    EXPECT_EQ(options.ThdOrder(), 50);
    EXPECT_EQ(options.PhaseLabeling(), PhaseLabels::L123);
    EXPECT_EQ(settings.ReadInt(setting::IsSplashScreenDisabled), 0);
    EXPECT_EQ(settings.ReadInt(setting::IsStartupScreenDisabled), 0);
    // Everything lives under the 50-Hz sections.
    EXPECT_EQ(store.GetInt("Settings\\50 Hz\\Communication", "ComPort", 0), 1);
}

TEST_F(StartupSettingsTest, MissingDefaultLimitFileLeavesTheKeyEmpty) {
    Start();
    // Without the file the key reads empty and is not written at all.
    EXPECT_EQ(settings.ReadString(setting::LimitFile), "");
    EXPECT_FALSE(store.Has("Settings\\50 Hz\\Main", "LimitFile"));
}

TEST_F(StartupSettingsTest, PortAndBaudRateAreRepaired) {
    // Each case writes both keys before repairing, so the cases are independent. Ports 0 and 10
    // become 1 while 9 is kept; baud rates "4800", "abc" and "" become "115200" while "9600" and
    // "57600" are kept.
    struct Case {
        int port;
        const char* baud;
        int expectedPort;
        const char* expectedBaud;
    } cases[] = {
        {0, "4800", 1, "115200"}, {10, "abc", 1, "115200"}, {9, "9600", 9, "9600"},
        {3, "", 3, "115200"},     {1, "57600", 1, "57600"},
    };
    for (const auto& c : cases) {
        settings.Write(setting::ComPort, c.port);
        settings.Write(setting::BaudRate, c.baud);
        RepairCommunication(settings);
        EXPECT_EQ(settings.ReadInt(setting::ComPort), c.expectedPort) << c.port;
        EXPECT_EQ(settings.ReadString(setting::BaudRate), c.expectedBaud) << c.baud;
    }
}

TEST_F(StartupSettingsTest, FrequencySixtyIsForcedBackToFifty) {
    settings.Write(setting::Frequency, 60);
    settings.Write(setting::ComPort, 4);  // written under the 60-Hz section
    // The section names follow the stored frequency, so at 60 the Main section is the 60-Hz one.
    EXPECT_EQ(settings.SettingsSection("Main"), "Settings\\60 Hz\\Main");
    Start();
    EXPECT_EQ(settings.ReadInt(setting::Frequency), 50);
    EXPECT_EQ(settings.SettingsSection("Main"), "Settings\\50 Hz\\Main");
    // The 50-Hz section has no ComPort, so it is repaired to 1, and the 60-Hz value stays
    // untouched in the store.
    EXPECT_EQ(settings.ReadInt(setting::ComPort), 1);  // read and repaired under 50 Hz
    EXPECT_EQ(store.GetInt("Settings\\60 Hz\\Communication", "ComPort", 0), 4);
}

// The command line repairs what the desktop program repairs, but only in memory: a reading
// command leaves the user's file as it is, byte for byte.
TEST_F(StartupSettingsTest, RepairsKeptInMemoryLeaveTheFileAsItWas) {
    data.Write(kDefaultLimitFileName, "limits");
    const std::string text =
        "[Settings]\nFrequency=60\n[Settings\\60 Hz\\Communication]\n"
        "ComPort=12\n";
    std::filesystem::create_directories(dir.File("Orbant"));
    dir.Write("Orbant/Varelo.conf", text);
    // From here on, repairs change what is read but are not written to the file.
    settings.KeepRepairsInMemory();
    // What the command line repairs at its start.
    ForceFrequency(settings);
    RepairCommunication(settings);
    FindDefaultLimitFile(settings, data.Path());
    // The file holds exactly the text written above, although frequency, port, baud rate and limit
    // file were all repaired.
    EXPECT_EQ(test::ReadAll(dir.File("Orbant/Varelo.conf")), text);
    EXPECT_EQ(settings.ReadInt(setting::Frequency), 50);
    EXPECT_EQ(settings.ReadInt(setting::ComPort), 1);
    EXPECT_EQ(settings.ReadString(setting::BaudRate), "115200");
    EXPECT_EQ(settings.ReadString(setting::LimitFile), data.File(kDefaultLimitFileName));
    EXPECT_EQ(settings.SettingsSection("Library"), "Settings\\50 Hz\\Library");
    // A value the user sets is stored all the same.
    ASSERT_TRUE(settings.Write(setting::ComPort, 3));
    EXPECT_EQ(store.GetInt("Settings\\50 Hz\\Communication", "ComPort", 0), 3);
}

// A value that cannot be stored is reported with the file and the reason, once for failures in
// a row.
TEST_F(StartupSettingsTest, AFailedWriteIsReportedOncePerRunOfFailures) {
    std::vector<std::string> reports;
    settings.OnWriteFailure([&](const std::string& path, const OsError& error) {
        reports.push_back(path + ": " + error.text);
    });
    // A directory at the file's path makes every write fail.
    std::filesystem::create_directories(dir.File("Orbant/Varelo.conf"));  // cannot be replaced
    EXPECT_FALSE(settings.Write(setting::ComPort, 2));
    // The second failure in a row adds no report; the reason text ends with a newline.
    EXPECT_FALSE(settings.Write(setting::BaudRate, "9600"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], dir.File("Orbant/Varelo.conf") + ": not a regular file\n");
    std::filesystem::remove(dir.File("Orbant/Varelo.conf"));
    // A successful write ends the run of failures, so the next failure is reported again and gives
    // the second report.
    EXPECT_TRUE(settings.Write(setting::ComPort, 2));
    std::filesystem::remove(dir.File("Orbant/Varelo.conf"));
    std::filesystem::create_directories(dir.File("Orbant/Varelo.conf"));
    EXPECT_FALSE(settings.Write(setting::ComPort, 3));
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(StartupSettingsTest, DialogLanguageChoosesTheModule) {
    struct Case {
        int stored;
        bool chineseModule;
        int loaded;
        std::vector<int> messages;
    } cases[] = {
        {5, false, kEnglish, {}},
        {17, true, 17, {}},
        {17, false, 0, {812}},
    };
    for (const auto& c : cases) {
        // Each case gets its own directories, store and recording interface, and clears the module
        // at its end, so the cases stay independent.
        test::TempDir d;
        SettingsStore s(d.File("Varelo.conf"));
        Settings st(s);
        test::RecordingUserInterface rec;
        test::TempDir folder;
        folder.Write("VareloENG.lng", "174\tVarelo\n");
        if (c.chineseModule) folder.Write("VareloCHN.lng", "322\t\xE6\x97\xA0\n");
        st.Write(setting::DialogLanguage, c.stored);
        LanguageLoader languages(st, rec, folder.Path());
        LoadStartupLanguage(st, languages);
        EXPECT_EQ(languages.LoadedLanguage(), c.loaded) << c.stored;
        EXPECT_EQ(rec.MessageIds(), c.messages) << c.stored;
        if (!c.messages.empty()) {
            EXPECT_EQ(rec.messages[0].text, Msg(812, {folder.File("VareloCHN.lng")}));
            EXPECT_EQ(st.ReadInt(setting::DialogLanguage), 17);  // the stored id stays
        }
        if (c.chineseModule) {
            // After loading, Str returns the module's text for that id.
            EXPECT_EQ(Str(322), "\xE6\x97\xA0");
        }
        Strings::Instance().ClearModule();
    }
}

TEST_F(StartupSettingsTest, LanguageChangeWhileRunningAsksForARestart) {
    data.Write("VareloGER.lng", "174\tVarelo\n");
    LanguageLoader languages(settings, ui, data.Path());
    EXPECT_EQ(languages.LoadLanguage(kEnglish), LanguageLoad::Loaded);
    // Loading the language already loaded returns Loaded again without a change.
    EXPECT_EQ(languages.LoadLanguage(kEnglish), LanguageLoad::Loaded);  // the same: nothing
    // A failed load leaves the stored language unchanged.
    EXPECT_EQ(languages.LoadLanguage(3), LanguageLoad::Failed);         // no French module
    EXPECT_EQ(settings.ReadInt(setting::DialogLanguage), kEnglish);
    // Switching to id 1, whose module is the one written above, returns Restart and stores 1;
    // message 812 is recorded once over the three calls.
    EXPECT_EQ(languages.LoadLanguage(1), LanguageLoad::Restart);
    EXPECT_EQ(settings.ReadInt(setting::DialogLanguage), 1);
    EXPECT_EQ(ui.MessageIds(), std::vector<int>{812});
}

TEST_F(StartupSettingsTest, LastNonZeroHarmonicKeyWins) {
    settings.Write(setting::VoltageHarmonicsInFundamental, 1);
    settings.Write(setting::VoltageHarmonicsInNominal, 0);
    settings.Write(setting::VoltageHarmonicsInRMS, 1);
    settings.Write(setting::CurrentHarmonicsInFundamental, 1);
    settings.Write(setting::CurrentHarmonicsInAbsolute, 0);
    settings.Write(setting::SelectionOfHarmonicsForTHD, 40);
    settings.Write(setting::PhaseLabeling, 1);
    int observed = 0;
    options.SetThdOrderObserver([&](int order) { observed = order; });
    // In key order the later non-zero key wins: voltage RMS overrides Fundamental, and current
    // Fundamental stands because Absolute is 0. The THD observer is called with the stored order
    // 40.
    ReadHarmonicOptions(settings, options);
    EXPECT_EQ(options.VoltageHarmonicReference(), kHarmonicsInRms);
    EXPECT_EQ(options.CurrentHarmonicReference(), kHarmonicsInFundamental);
    EXPECT_EQ(options.ThdOrder(), 40);
    EXPECT_EQ(observed, 40);
    EXPECT_EQ(options.PhaseLabeling(), PhaseLabels::ABC);
}

TEST_F(StartupSettingsTest, DisplaySwitchesFollowTheirKeys) {
    settings.Write(setting::IsFlickerDisabled, 1);
    // Any non-zero value counts as hidden, so 7 hides THD like 1 would, and 0 shows the EN50160
    // warning.
    settings.Write(setting::IsThdDisabled, 7);
    settings.Write(setting::IsEN50160Disabled, 0);
    ReadDisplaySwitches(settings, options);
    EXPECT_TRUE(options.FlickerHidden());
    EXPECT_TRUE(options.ThdHidden());
    EXPECT_FALSE(options.En50160WarningHidden());
}

TEST(CommandLine, ConfigureSwitchAndFile) {
    struct Case {
        std::vector<std::string_view> args;
        CommandLine::Action action;
        std::string file;
        bool configure;
    } cases[] = {
        {{}, CommandLine::Action::New, "", false},
        {{"/CONFIGURE"}, CommandLine::Action::New, "", true},
        {{"-Configure", "a.VXM"}, CommandLine::Action::Open, "a.VXM", true},
        {{"/p", "b.VXM"}, CommandLine::Action::Print, "b.VXM", false},
        {{"configure"}, CommandLine::Action::Open, "configure", false},
        // Absolute paths start with the switch character too.
        {{"/home/u/week.VXM"}, CommandLine::Action::Open, "/home/u/week.VXM", false},
        {{"/p", "/data/b.VXM"}, CommandLine::Action::Print, "/data/b.VXM", false},
        {{"/a.VXM"}, CommandLine::Action::Open, "/a.VXM", false},
    };
    for (const auto& c : cases) {
        CommandLine line = ParseCommandLine(c.args);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.file, c.file);
        EXPECT_EQ(line.configure, c.configure);
    }
}

TEST(SettingRules, IndexedKeysAndInterpretedValues) {
    // Channel numbers are written with two digits: 'A' and 1 give "A01".
    EXPECT_EQ(setting::ChannelEntry("ASCII", 'A', 1).key, "A01");
    EXPECT_EQ(setting::ScreenColor("Graphical Summary", 2).key, "ScreenColor2");
    // 31 and -1 both give 25 while 0 is kept; CurveWidth maps 3 to 0, Yscaling -1 to 1 and
    // TimePeriod 27 to 26.
    EXPECT_EQ(setting_rule::LeftBorderMm(31), 25);
    EXPECT_EQ(setting_rule::LeftBorderMm(-1), 25);
    EXPECT_EQ(setting_rule::LeftBorderMm(0), 0);
    EXPECT_EQ(setting_rule::CurveWidth(3), 0);
    EXPECT_EQ(setting_rule::Yscaling(-1), 1);
    EXPECT_EQ(setting_rule::TimePeriod(27), 26);
    // The first number lands in the low byte: "255 0 128" gives 0x8000FF, and FormatColor turns
    // that back into the same text. Fewer than three numbers, or a word that is not a number,
    // gives no colour.
    EXPECT_EQ(setting_rule::ParseColor("255 0 128"), 0x8000FFu);
    EXPECT_EQ(setting_rule::ParseColor("1 2"), std::nullopt);
    EXPECT_EQ(setting_rule::ParseColor("1 2 x"), std::nullopt);
    EXPECT_EQ(setting_rule::FormatColor(0x8000FF), "255 0 128");
}

}  // namespace
}  // namespace varelo
