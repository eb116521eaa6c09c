/*
 * Maps the program's language codes to Qt's own translation names. It loads the matching qtbase
 * translation from Qt's translations path and installs it on the application, so Qt's standard
 * buttons and dialogs match the chosen language.
 */
#include "gui/app/QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <string_view>

#include "app/Language.h"

namespace varelo {

// Returns an empty string for any code not in the table, including English, which needs no
// translation.
QString QtTranslationName(const Language& language) {
    // Qt has no European Portuguese; the Brazilian one names the same buttons.
    static const std::pair<std::string_view, const char*> kNames[] = {
        {"GER", "de"}, {"FRA", "fr"},    {"ITL", "it"},
        {"SPA", "es"}, {"PTG", "pt_BR"}, {"CHN", "zh_CN"}};
    for (const auto& [code, name] : kNames) {
        if (code == language.code) return QString::fromLatin1(name);
    }
    return {};
}

// Returns nullptr when no Qt translation exists for the language or loading fails. Only a loaded
// translator is installed.
QTranslator* InstallQtTranslation(const Language& language) {
    const QString name = QtTranslationName(language);
    if (name.isEmpty()) return nullptr;
    // Owned by the application object, so an installed translator lives as long as the
    // application.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_") + name,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

}  // namespace varelo
