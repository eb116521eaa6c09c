/*
 * Checks each translated language module against the built-in English string table: the same ids
 * and keys, the same placeholders, printf conversions, line breaks, filter patterns and presence
 * of an accelerator, text that survives the module's code page, and accelerators unique within
 * each menu and each dialog. LoadModules reads one .lng file per non-English language from
 * VARELO_STRINGS_DIR. The small parsers below extract one feature of a text, and CheckEntry
 * compares each of them between the English text and the translation. A module that fails to load
 * is still kept with an empty table, so the completeness test then reports all of its entries as
 * missing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandTable.h"
#include "app/Language.h"
#include "app/StringTable.h"
#include "platform/CodePage.h"

namespace varelo {

namespace {

// Entries every module keeps as English has them: the program's name, file extensions and the
// settings path; and the names of the languages, each written in its own language (and so not
// held to the module's code page).
constexpr int kFixedIds[] = {174, 197, 199, 203, 261, 262, 853, 868, 1420, 1502, 1507};
// These entries are compared for exact equality and then skipped, so CheckEntry never applies its
// placeholder or code-page checks to them.
constexpr int kLanguageNames[] = {33078, 33082, 33083, 33090, 33101, 33175, 33176};

// language points into the list returned by Languages(); table holds that language's loaded
// entries.
struct Module {
    const Language* language;
    StringTable table;
};

// English is skipped because it is the reference every module is measured against.
std::vector<Module> LoadModules() {
    std::vector<Module> modules;
    for (const Language& language : Languages()) {
        if (language.id == kEnglish) continue;
        Module module{&language, {}};
        const std::string path = std::string(VARELO_STRINGS_DIR) + "/" + language.code + ".lng";
        // A failed load is recorded as a test failure, but the module is still added with whatever
        // the table holds.
        EXPECT_TRUE(module.table.LoadFile(path)) << path;
        modules.push_back(std::move(module));
    }
    return modules;
}

const StringTable& English() {
    return Strings::Instance().English();
}

// The positional placeholders of a text, sorted, and its printf conversions in order.
std::multiset<std::string> Placeholders(const std::string& text) {
    static const std::regex positional("%[1-9]");
    std::multiset<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), positional);
         it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

// printf conversions: positional placeholders are taken out first, and a "%" before a blank is
// prose ("100% of the time"), not the blank flag.
std::vector<std::string> Conversions(const std::string& text) {
    // The lookahead leaves "%1" in "%10d" or "%1.5f" alone, so those are still read as printf
    // conversions. For "%1 at %5.1f%%" the "%1" is removed and "%5.1f" and "%%" are found, in that
    // order.
    static const std::regex positional("%[1-9](?![0-9.])");
    // No blank is allowed among the flags, so "100% of" matches nothing: the character after "%"
    // must be a flag, a digit or a conversion letter.
    static const std::regex conversion("%[-+0#]*[0-9]*(\\.[0-9]+)?[hlLqjzt]*[diuxXofFeEgGcsS%]");
    const std::string rest = std::regex_replace(text, positional, "");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(rest.begin(), rest.end(), conversion);
         it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

// The accelerator letter of a text ("&&" is a literal ampersand), 0 without one, -1 for more.
int Accelerator(const std::string& text) {
    // Returns the character code after a single "&": "&File" gives 'F', "Save && &Exit" gives 'E',
    // "&A&B" gives -1. A "&" as the last character is never examined because the loop stops one
    // short.
    int found = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&' || text[i + 1] == ' ') continue;  // "drag & drop" is prose
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        if (found) return -1;
        found = text[i + 1];
    }
    return found;
}

// A file dialog filter "description|patterns|...||": its patterns.
std::vector<std::string> FilterPatterns(const std::string& text) {
    // Splits the text on "|", keeping each piece before a bar, and returns the odd-indexed pieces.
    // For "Text (*.txt)|*.txt||" the pieces are "Text (*.txt)", "*.txt" and "", so the result is
    // {"*.txt"}.
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t bar; (bar = text.find('|', start)) != std::string::npos; start = bar + 1)
        parts.push_back(text.substr(start, bar - start));
    std::vector<std::string> patterns;
    for (size_t i = 1; i < parts.size(); i += 2)
        patterns.push_back(parts[i]);
    return patterns;
}

bool IsFilter(const std::string& text) {
    // Only the English text decides whether the pattern comparison applies to an entry.
    return text.ends_with("||");
}

template <class Name>
std::string Label(const Module& m, const Name& name) {
    std::ostringstream out;
    out << m.language->code << " " << name;
    return out.str();
}

template <class Name>
void CheckEntry(const Module& m, const Name& name, const std::string& english,
                const std::string& text) {
    const std::string where = Label(m, name);
    EXPECT_EQ(Placeholders(text), Placeholders(english)) << where;
    EXPECT_EQ(Conversions(text), Conversions(english)) << where;
    EXPECT_EQ(Accelerator(text) != 0, Accelerator(english) != 0) << where << ": " << text;
    EXPECT_NE(Accelerator(text), -1) << where << ": " << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
              std::count(english.begin(), english.end(), '\n'))
        << where;
    if (IsFilter(english)) {
        EXPECT_EQ(FilterPatterns(text), FilterPatterns(english)) << where;
    }
    for (const char* name : {"KELVARO", "VAMOR"}) {
        if (english.find(name) != std::string::npos) {
            EXPECT_NE(text.find(name), std::string::npos) << where;
        }
    }
    const int codePage = m.language->codePage;
    EXPECT_EQ(CodePageToUtf8(Utf8ToCodePage(text, codePage), codePage), text)
        << where << " does not convert to code page " << codePage;
}

}  // namespace

TEST(LanguageModules, EveryModuleHasEveryEntryOfEnglishAndNoOther) {
    std::vector<int> englishIds = English().Ids();
    std::vector<std::string> englishKeys = English().Keys();
    // set_difference needs sorted ranges, so both English lists and each module's lists are sorted
    // first.
    std::sort(englishIds.begin(), englishIds.end());
    std::sort(englishKeys.begin(), englishKeys.end());
    for (const Module& m : LoadModules()) {
        std::vector<int> ids = m.table.Ids();
        std::vector<std::string> keys = m.table.Keys();
        std::sort(ids.begin(), ids.end());
        std::sort(keys.begin(), keys.end());
        std::vector<int> missing, extra;
        std::set_difference(englishIds.begin(), englishIds.end(), ids.begin(), ids.end(),
                            std::back_inserter(missing));
        std::set_difference(ids.begin(), ids.end(), englishIds.begin(), englishIds.end(),
                            std::back_inserter(extra));
        EXPECT_TRUE(missing.empty())
            << m.language->code << " lacks " << missing.size() << " ids, first " << missing.front();
        EXPECT_TRUE(extra.empty()) << m.language->code << " has unknown ids";
        std::vector<std::string> missingKeys, extraKeys;
        std::set_difference(englishKeys.begin(), englishKeys.end(), keys.begin(), keys.end(),
                            std::back_inserter(missingKeys));
        std::set_difference(keys.begin(), keys.end(), englishKeys.begin(), englishKeys.end(),
                            std::back_inserter(extraKeys));
        EXPECT_TRUE(missingKeys.empty())
            << m.language->code << " lacks key " << missingKeys.front();
        EXPECT_TRUE(extraKeys.empty())
            << m.language->code << " has unknown key " << extraKeys.front();
    }
}

TEST(LanguageModules, TextsKeepPlaceholdersAcceleratorsFixedEntriesAndTheirCodePage) {
    for (const Module& m : LoadModules()) {
        for (int id : English().Ids()) {
            const std::string* text = m.table.Find(id);
            // Entries absent from the module are skipped here because the completeness test
            // reports them.
            if (!text) continue;  // reported by the completeness test
            if (std::ranges::find(kLanguageNames, id) != std::end(kLanguageNames)) {
                EXPECT_EQ(*text, *English().Find(id)) << Label(m, id);
                continue;
            }
            CheckEntry(m, id, *English().Find(id), *text);
        }
        for (const std::string& key : English().Keys()) {
            const std::string* text = m.table.Find(key);
            if (!text) continue;
            CheckEntry(m, key, *English().Find(key), *text);
        }
        // Fixed entries go through CheckEntry above as well; here they must also equal English
        // exactly.
        for (int id : kFixedIds) {
            if (const std::string* text = m.table.Find(id)) {
                EXPECT_EQ(*text, *English().Find(id)) << Label(m, id);
            }
        }
    }
}

TEST(LanguageModules, AcceleratorsAreUniqueWithinEveryMenu) {
    // Runs over one table for three menu bar templates. Popup titles must carry distinct
    // accelerator letters within one bar, and items distinct letters within one popup.
    const auto check = [](const StringTable& table, const std::string& code) {
        const auto item = [&](int id) {
            const std::optional<TextKey> key = CommandTextKey(id);
            const std::string* t = key ? table.Find(key->name) : table.Find(id);
            // An item's text is looked up by its command key when CommandTextKey gives one, else
            // by its numeric id. Only the part before the first newline is checked, and a missing
            // text yields "" and so no accelerator.
            return t ? t->substr(0, t->find('\n')) : std::string();
        };
        for (int templateId : {174, 186, 180}) {
            std::map<int, std::string> bar;
            for (const MenuPopup& popup : MenuBarOf(templateId)) {
                // Popups with an empty title name are not checked.
                if (popup.title.name.empty()) continue;
                const std::string* title = table.Find(popup.title.name);
                ASSERT_NE(title, nullptr) << code << " " << popup.title.name;
                // tolower makes "F" and "f" collide. A title with no accelerator maps to 0, so a
                // second such title in one bar fails as a duplicate too.
                const int letter = std::tolower(Accelerator(*title));
                EXPECT_TRUE(bar.emplace(letter, *title).second)
                    << code << " " << *title << " and " << bar[letter] << " in one menu bar";
                std::map<int, std::string> items;
                for (int id : popup.items) {
                    // Non-positive ids are not commands and are skipped, as are items with no
                    // accelerator or more than one.
                    if (id <= 0) continue;
                    const int key = std::tolower(Accelerator(item(id)));
                    if (key <= 0) continue;
                    EXPECT_TRUE(items.emplace(key, item(id)).second)
                        << code << " " << item(id) << " and " << items[key] << " in " << *title;
                }
            }
        }
    };
    check(English(), "ENG");
    for (const Module& m : LoadModules())
        check(m.table, m.language->code);
}

TEST(LanguageModules, AcceleratorsAreUniqueWithinEveryDialog) {
    // The keys of one dialog or view share everything but their last part.
    const auto check = [](const StringTable& table, const std::string& code) {
        std::map<std::string, std::map<int, std::string>> dialogs;
        for (const std::string& key : table.Keys()) {
            const int letter = std::tolower(Accelerator(*table.Find(key)));
            // Menu keys are left to the menu test, and texts without a single accelerator are
            // skipped.
            if (letter <= 0 || key.starts_with("menu.")) continue;
            // "dlg.general.ok" groups under "dlg.general". A key with no dot has rfind return
            // npos, so the whole key becomes its own group.
            auto& letters = dialogs[key.substr(0, key.rfind('.'))];
            EXPECT_TRUE(letters.emplace(letter, key).second)
                << code << " " << key << " and " << letters[letter];
        }
    };
    check(English(), "ENG");
    for (const Module& m : LoadModules())
        check(m.table, m.language->code);
}

}  // namespace varelo
