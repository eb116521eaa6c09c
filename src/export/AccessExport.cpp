/*
 * Writes a measurement's intervals into an Access database as a configuration file describes.
 * InitialAccessConfigFile proposes the file, and PrepareAccessExport reads it into an
 * AccessExportPlan, along with header names and values when a header table is wanted.
 * WriteAccessDatabase then writes the plan to a temporary file in one transaction and replaces the
 * target only when everything succeeded. WriteTable creates each configured table and inserts one
 * row per interval; WriteHeaderTable adds a one-row table of job data.
 */
#include "export/AccessExport.h"

#include <cstdio>

#include "app/FileErrorMessage.h"
#include "app/Settings.h"
#include "app/UserInterface.h"
#include "document/Vamor800Doc.h"
#include "measurement/MeasurementChannel.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

namespace varelo {
namespace {

// Only 'A' and 'P' have a stored setting; any other letter reads and stores no config file.
const SettingKey* ConfigFileKey(char letter) {
    if (letter == 'A') return &setting::MdbConfigFileA;
    if (letter == 'P') return &setting::MdbConfigFileP;
    return nullptr;
}

std::string DateText(const CTimeStamp& t) {
    char text[64];
    // "YYYY-MM-DD hh:mm:ss" with no milliseconds, for both interval and header dates.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

DatabaseColumn ColumnOf(const AccessColumnSpec& spec) {
    // The third flag is false only for null-filled columns.
    return {spec.name, spec.type, spec.fill != ColumnFill::kNull};
}

// One column's source of values.
struct ColumnSource {
    const AccessColumnSpec* spec;
    CMeasurementChannel channel;
};

void BindColumn(Database& db, int index, ColumnSource& source, const CIntervalRecord& record,
                const CRawScaling& scaling) {
    const AccessColumnSpec& spec = *source.spec;
    // Date columns bind the interval's timestamp whatever their fill.
    if (spec.type == FieldType::kDate) return db.BindText(index, DateText(record.DateTime));
    if (spec.fill == ColumnFill::kNull) return db.BindNull(index);
    double value =
        spec.fill == ColumnFill::kZero ? 0 : source.channel.ChannelValue(record, scaling);
    // Single columns are rounded through float so the stored value matches single precision.
    db.BindReal(index, spec.type == FieldType::kSingle ? double(float(value)) : value);
}

bool WriteTable(Database& db, const AccessTableSpec& table, const CVamor800Doc& doc) {
    std::vector<DatabaseColumn> columns;
    std::vector<ColumnSource> sources;
    for (const AccessColumnSpec& spec : table.columns) {
        columns.push_back(ColumnOf(spec));
        ColumnSource source{&spec, {}};
        // Only value columns with a positive channel id set up a channel; the others never read
        // one.
        if (spec.fill == ColumnFill::kValue && spec.channelId > 0) {
            source.channel.SetupChannel(spec.channelId);
            source.channel.plt = doc.Plt();
        }
        sources.push_back(std::move(source));
    }
    // Sources and columns share indices, so source c binds to parameter c of the insert.
    if (!db.CreateTable(table.name, columns) || !db.PrepareInsert(table.name, columns.size()))
        return false;
    const CIntervalList& intervals = doc.Data().intervals;
    for (size_t r = 0; r < intervals.size(); ++r) {
        for (size_t c = 0; c < sources.size(); ++c)
            BindColumn(db, int(c), sources[c], intervals[r], intervals.Scaling());
        // A failed insert stops at once, and WriteContents then returns before Commit.
        if (!db.InsertRow()) return false;
    }
    return true;
}

bool WriteHeaderTable(Database& db, const HeaderTableConfiguration& header,
                      const HeaderTableValues& values) {
    std::vector<DatabaseColumn> columns;
    for (int i = 0; i < HeaderTableConfiguration::kColumns; ++i) {
        // Types by index: 0 to 6 are text (six texts plus the interval text), 7 the interval
        // count, 8 the voltage, 9 to 12 the four times, matching kHeaderColumnKeys.
        FieldType type = i < 7    ? FieldType::kText80
                         : i == 7 ? FieldType::kLong
                         : i == 8 ? FieldType::kSingle
                                  : FieldType::kDate;
        columns.push_back({header.columns[size_t(i)], type, true});
    }
    if (!db.CreateTable(header.name, columns) || !db.PrepareInsert(header.name, columns.size()))
        return false;
    for (int i = 0; i < HeaderTableConfiguration::kTexts; ++i)
        db.BindText(i, values.texts[size_t(i)]);
    db.BindText(6, values.averagingInterval);
    db.BindInteger(7, values.numberOfIntervals);
    db.BindReal(8, double(float(values.nominalVoltage)));
    // Indices 9 to 12 hold programmed start, programmed end, real start and real end.
    for (int i = 0; i < 4; ++i)
        db.BindText(9 + i, DateText(values.times[size_t(i)]));
    return db.InsertRow();
}

bool WriteContents(Database& db, const AccessExportPlan& plan, const CVamor800Doc& doc) {
    // All tables share one transaction; any failure returns before Commit, so nothing is committed
    // to the target path.
    if (!db.Begin()) return false;
    for (const AccessTableSpec& table : plan.configuration.tables)
        if (!WriteTable(db, table, doc)) return false;
    if (plan.withHeader && !WriteHeaderTable(db, plan.header, plan.headerValues)) return false;
    return db.Commit();
}

}  // namespace

std::string AveragingIntervalText(int seconds) {
    // Whole minutes from 60 s up, truncated: 30 gives "30 s", 900 gives "15 min", 90 gives "1
    // min".
    if (seconds < 60) return std::to_string(seconds) + " s";
    return std::to_string(seconds / 60) + " min";
}

CTimeStamp ClampHeaderTime(const CTimeStamp& time) {
    const CTimeStamp first(1980, 1, 1, 0, 0, 0);
    const CTimeStamp last(2037, 12, 31, 0, 0, 0);
    // Times outside the two bounds are replaced by the nearer bound.
    if (time < first) return first;
    if (time > last) return last;
    return time;
}

HeaderTableValues DefaultHeaderValues(const CVamor800Doc& doc) {
    const CMeasurementJob& job = doc.Data().job;
    HeaderTableValues values;
    for (int i = 0; i < HeaderTableConfiguration::kTexts; ++i)
        values.texts[size_t(i)] = job.JobText[size_t(i)];
    values.averagingInterval = AveragingIntervalText(job.Interval);
    values.numberOfIntervals = static_cast<long long>(doc.Data().intervals.size());
    // The raw value is scaled by 0.01: 23000 gives 230.
    values.nominalVoltage = job.NomVoltRawVal * 0.01;
    // Job type 0 uses the programmed times for the first two entries; every other type repeats the
    // real start and end there.
    bool timed = job.JobType == 0;
    values.times = {timed ? job.ProgStartMeas : job.MeasStartMeasured,
                    timed ? job.ProgStopMeas : job.MeasStopMeasured, job.MeasStartMeasured,
                    job.MeasStopMeasured};
    for (CTimeStamp& t : values.times)
        t = ClampHeaderTime(t);
    return values;
}

void DefaultHeaderNames(HeaderTableConfiguration& header, const CMeasurementJob& job) {
    for (int i = 0; i < HeaderTableConfiguration::kTexts; ++i)
        if (!header.fixedText[size_t(i)]) header.columns[size_t(i)] = job.JobTitle[size_t(i)];
}

std::string InitialAccessConfigFile(Settings& settings, char letter) {
    const SettingKey* key = ConfigFileKey(letter);
    std::string stored = key ? settings.ReadString(*key) : std::string();
    // A stored path is used only while readable; otherwise the template named by the letter (e.g.
    // "Access-template-A.ini"), or an empty path if that is unreadable too.
    if (!stored.empty() && FileIsReadable(stored)) return stored;
    std::string shipped =
        DataFolder() + "/Access-template-" + std::string(letter ? 1 : 0, letter) + ".ini";
    return FileIsReadable(shipped) ? shipped : std::string();
}

void StoreAccessSettings(Settings& settings, char letter, const std::string& configFile,
                         bool headerTable) {
    // The header flag is stored for any letter; the config file only for letters that have a key.
    if (const SettingKey* key = ConfigFileKey(letter)) settings.Write(*key, configFile);
    settings.Write(setting::MdbAddHeaderTable, headerTable ? 1 : 0);
}

bool PrepareAccessExport(const CVamor800Doc& doc, const std::string& configFile, bool withHeader,
                         UserInterface& ui, AccessExportPlan& plan) {
    plan = AccessExportPlan();
    AvailabilityContext context = doc.Availability();
    // A channel counts as held when it can be set up and is available in the measurement's
    // context; ReadColumn uses this to apply the fill modes.
    auto held = [&context](int channelId) {
        CMeasurementChannel channel;
        return channel.SetupChannel(channelId) && channel.IsAvailable(context);
    };
    if (!ReadAccessConfiguration(configFile, held, ui, plan.configuration)) return false;
    plan.withHeader = withHeader;
    // Without a header the plan is complete; its header fields stay default.
    if (!withHeader) return true;
    if (!ReadHeaderTableConfiguration(configFile, ui, plan.header)) return false;
    // Runs after reading, so names from the INI take precedence over job titles.
    DefaultHeaderNames(plan.header, doc.Data().job);
    plan.headerValues = DefaultHeaderValues(doc);
    return true;
}

bool WriteAccessDatabase(const std::string& path, const AccessExportPlan& plan,
                         const CVamor800Doc& doc, UserInterface& ui) {
    AtomicFile file(path, AtomicFile::Temporary::Named);  // the database opens it by name
    if (OsError error = file.Open(); error.Failed()) {
        ShowFileError(ui, error, path);
        return false;
    }
    Database db;
    // Close is evaluated even when Open or writing failed, and a failed close also fails the
    // export.
    bool written = db.Open(file.TempPath()) && WriteContents(db, plan, doc);
    written = db.Close() && written;
    if (!written) {
        // The database's own error text is shown, with id 0.
        ui.ShowMessage(0, db.ErrorText(), MessageIcon::Warning);
        return false;
    }
    // Only a fully written and closed database replaces the file at path.
    if (OsError error = file.Commit(); error.Failed()) {
        ShowFileError(ui, error, path);
        return false;
    }
    return true;
}

}  // namespace varelo
