#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <string>

#include "app/StringTable.h"
#include "app/TextKeys.h"
#include "measurement/TimeStamp.h"

namespace varelo {

inline QString Q(const std::string& text) {
    return QString::fromStdString(text);
}
inline std::string S(const QString& text) {
    return text.toStdString();
}
// Marks a widget whose texts come from a file (a job's texts, analysis definitions) rather than
// from the program's string table: they stay as the file has them in every language.
inline constexpr char kFileTextProperty[] = "fileText";

// A string-table text as a Qt string.
inline QString QStr(int id) {
    return Q(Str(id));
}

QDateTime ToQDateTime(const CTimeStamp& time);
CTimeStamp FromQDateTime(const QDateTime& time);
// A named text as a Qt string.
inline QString QTxt(TextKey key) {
    return Q(Txt(key));
}

// "text|patterns|...||" as file dialog name filters.
QStringList DialogNameFilters(const std::string& filter);

}  // namespace varelo
