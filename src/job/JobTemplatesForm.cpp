/*
 * Holds the two template rows, P and A, loaded from their settings keys at construction. The click
 * handlers change only the rows, and Store writes back just the paths that differ from what was
 * read.
 */
#include "job/JobTemplatesForm.h"

#include "app/Settings.h"
#include "measurement/MeasurementJob.h"

namespace varelo {

namespace {

// Every function other than A maps to the P key.
const SettingKey& KeyOf(uint32_t function) {
    return function == kMeasFuncA ? setting::JobTemplateA : setting::JobTemplateP;
}

}  // namespace

JobTemplatesForm::JobTemplatesForm(Settings& settings) : settings_(settings) {
    rows_[kRowP].function = kMeasFuncP;
    rows_[kRowA].function = kMeasFuncA;
    for (size_t row = 0; row < rows_.size(); ++row) {
        read_[row] = settings_.ReadString(KeyOf(rows_[row].function));
        SetTemplate(rows_[row], read_[row]);
    }
}

void JobTemplatesForm::SetTemplate(Row& row, const std::string& path) {
    row.path = path;
    row.initialValues = path.empty();
    row.selectEnabled = !path.empty();
}

void JobTemplatesForm::ClickInitialValues(size_t row, const Chooser& choose) {
    Row& r = rows_[row];
    // A template in use is dropped without asking; only from the initial values is the chooser
    // opened, and cancelling keeps them.
    if (!r.initialValues) {
        SetTemplate(r, {});
        return;
    }
    const std::optional<std::string> chosen = choose(r.function, r.path);
    SetTemplate(r, chosen.value_or(std::string()));
}

void JobTemplatesForm::ClickSelect(size_t row, const Chooser& choose) {
    Row& r = rows_[row];
    if (const std::optional<std::string> chosen = choose(r.function, r.path); chosen)
        SetTemplate(r, *chosen);
    else if (r.path.empty())
        SetTemplate(r, {});
}

void JobTemplatesForm::Store() const {
    for (size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row].path != read_[row])
            settings_.Write(KeyOf(rows_[row].function), rows_[row].path);
    }
}

}  // namespace varelo
