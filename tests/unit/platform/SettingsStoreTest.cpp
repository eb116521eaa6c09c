#include <gtest/gtest.h>

#include <string>

#include "platform/IniFile.h"
#include "platform/SettingsStore.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

TEST(SettingsStore, ValuesSurviveAndKeepTheirTypes) {
    test::TempDir dir;
    std::string path = dir.File("Orbant/Varelo.conf");
    {
        SettingsStore store(path);
        EXPECT_EQ(store.GetInt("Settings\\50 Hz\\Main", "LeftBorder", -1), -1);
        ASSERT_TRUE(store.WriteInt("Settings\\50 Hz\\Main", "LeftBorder", 12));
        ASSERT_TRUE(
            store.WriteString("Settings\\50 Hz\\Main", "PrintHeader", " Line 1\nA=B \\ \""));
        ASSERT_TRUE(store.WriteString("Settings\\50 Hz\\Communication", "BaudRate", "9600"));
    }
    SettingsStore store(path);
    EXPECT_EQ(store.GetInt("settings\\50 hz\\main", "leftborder", 0), 12);  // any case
    EXPECT_EQ(store.GetString("Settings\\50 Hz\\Main", "PrintHeader", ""), " Line 1\nA=B \\ \"");
    // An integer read of a string value gives the default, as the registry does.
    EXPECT_EQ(store.GetInt("Settings\\50 Hz\\Communication", "BaudRate", -5), -5);
}

TEST(SettingsStore, AnotherWritersValueIsSeenByTheNextRead) {
    test::TempDir dir;
    SettingsStore a(dir.File("Varelo.conf")), b(dir.File("Varelo.conf"));
    EXPECT_EQ(b.GetInt("Main", "X", 0), 0);
    a.WriteInt("Main", "X", 5);
    EXPECT_EQ(b.GetInt("Main", "X", 0), 5);
    b.WriteInt("Main", "Y", 6);
    EXPECT_EQ(a.GetInt("Main", "X", 0), 5);
    EXPECT_EQ(a.GetInt("Main", "Y", 0), 6);
}

TEST(IniFile, ProfileSemantics) {
    IniFile ini = IniFile::Parse(
        "; comment\n[Device 408b]\n  Path = \"firmware dir\" \nCount=12abc\nCount=99\n"
        "Neg=-3\nEmpty=\n[other]\nx=1\n");
    EXPECT_EQ(ini.GetString("device 408B", "path", "d"), "firmware dir");
    EXPECT_EQ(ini.GetString("Device 408b", "Path", "d", 4), "firm");
    EXPECT_EQ(ini.GetString("Device 408b", "Missing", "d"), "d");
    EXPECT_EQ(ini.GetString("Device 408b", "Empty", "d"), "");
    EXPECT_EQ(ini.GetInt("Device 408b", "Count", 7), 12);  // leading digits; first key wins
    EXPECT_EQ(ini.GetInt("Device 408b", "Neg", 7), -3);
    EXPECT_EQ(ini.GetInt("Device 408b", "Path", 7), 0);
    EXPECT_EQ(ini.GetInt("Device 408b", "Missing", 7), 7);
    EXPECT_FALSE(ini.HasSection("Device"));
}

// A section of many keys (a settings file or a .kvr file grown over years) keeps the profile
// semantics: names without regard to case, the first of equal keys read, a set key changed
// where it stands, a section named again continued.
TEST(IniFile, ManyKeysKeepTheProfileSemantics) {
    constexpr int kKeys = 100000;
    std::string text = "[Big]\n";
    for (int n = 0; n < kKeys; ++n)
        text += "Key" + std::to_string(n) + "=" + std::to_string(n) + "\n";
    text += "[other]\nx=1\n[BIG]\nKEY7=second\nlate=yes\n";
    IniFile ini = IniFile::Parse(text);
    ASSERT_EQ(ini.Sections().size(), 2u);
    EXPECT_EQ(ini.Sections()[0].entries.size(), size_t(kKeys) + 1);
    for (int n : {0, 7, kKeys / 2, kKeys - 1})
        EXPECT_EQ(ini.GetInt("big", "kEy" + std::to_string(n), -1), n) << n;
    EXPECT_EQ(ini.GetString("Big", "LATE", ""), "yes");
    EXPECT_FALSE(ini.Find("Big", "Key" + std::to_string(kKeys)));

    ini.Set("bIG", "key7", "changed");
    ini.Set("New", "a", "1");
    EXPECT_EQ(ini.GetString("Big", "Key7", ""), "changed");
    const IniFile reread = IniFile::Parse(ini.ToText());
    ASSERT_EQ(reread.Sections().size(), 3u);
    EXPECT_EQ(reread.Sections()[0].entries[7].key, "Key7");
    EXPECT_EQ(reread.Sections()[0].entries[7].value, "changed");
    EXPECT_EQ(reread.GetInt("new", "A", 0), 1);
}

}  // namespace
}  // namespace varelo
