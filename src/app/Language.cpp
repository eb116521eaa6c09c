/*
 * Holds the table of dialog languages and tracks which one is active. Current points into
 * kLanguages, starting on its second entry. Only LoadLanguageModule moves it, and only after a
 * module file has loaded into the shared Strings instance. LanguageLoader remembers the id it
 * loaded, falls back to kEnglish for an unknown id, and stores the choice in the settings.
 */
#include "app/Language.h"

#include "app/Settings.h"
#include "app/StringTable.h"
#include "app/TextIds.h"
#include "app/UserInterface.h"

namespace varelo {

namespace {

constexpr Language kLanguages[] = {
    {1, "GER", 1252, "Deutsch", 33083},
    {2, "ENG", 1252, "English", 33078},
    {3, "FRA", 1252,
     "Fran\xC3\xA7"
     "ais",
     33082},
    {4, "ITL", 1252, "Italiano", 33090},
    {6, "SPA", 1252, "Espa\xC3\xB1ol", 33101},
    {16, "PTG", 1252, "Portugu\xC3\xAAs", 33175},
    {17, "CHN", 936, "\xE4\xB8\xAD\xE6\x96\x87 (\xE7\xAE\x80\xE4\xBD\x93)", 33176},
};

// A function-local static, set up on first use. The default entry stays current until a module
// loads.
const Language*& Current() {
    static const Language* current = &kLanguages[1];
    return current;
}

}  // namespace

std::span<const Language> Languages() {
    return kLanguages;
}

const Language* FindLanguage(std::string_view code) {
    for (const auto& l : kLanguages) {
        if (code == l.code) return &l;
    }
    return nullptr;
}

const Language& CurrentLanguage() {
    return *Current();
}

bool LoadLanguageModule(const Language& language, const std::string& folder, UserInterface& ui) {
    // A folder "/opt/x" and code "ENG" give "/opt/x/VareloENG.lng".
    const std::string path = folder + "/Varelo" + language.code + ".lng";
    StringTable module;
    // On a failed load the old module and the current language stay as they were, and the user
    // sees a stop message naming the path.
    if (!module.LoadFile(path)) {
        ui.ShowMessage(tid::kMsgLanguageFileMissing, Msg(tid::kMsgLanguageFileMissing, {path}),
                       MessageIcon::Stop);
        return false;
    }
    Strings::Instance().SetModule(std::move(module));
    Current() = &language;
    return true;
}

const Language* FindLanguage(int id) {
    for (const auto& l : kLanguages) {
        if (l.id == id) return &l;
    }
    return nullptr;
}

LanguageLoader::LanguageLoader(Settings& settings, UserInterface& ui, std::string moduleFolder)
    : settings_(settings), ui_(ui), moduleFolder_(std::move(moduleFolder)) {}

LanguageLoad LanguageLoader::LoadLanguage(int id) {
    // Asking again for the id already loaded does nothing and reports Loaded.
    if (id == loadedId_) return LanguageLoad::Loaded;
    const Language* language = FindLanguage(id);
    if (!language) language = FindLanguage(kEnglish);
    if (!LoadLanguageModule(*language, moduleFolder_, ui_)) return LanguageLoad::Failed;
    int previous = loadedId_;
    loadedId_ = language->id;
    settings_.Write(setting::DialogLanguage, loadedId_);
    // A previous id of 0 counts as no earlier load and reports Loaded. A switch away from a loaded
    // language reports Restart.
    return previous != 0 ? LanguageLoad::Restart : LanguageLoad::Loaded;
}

}  // namespace varelo
