#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "evaluation/Verdict.h"
#include "library/LibraryConnection.h"
#include "measurement/TimeStamp.h"

namespace varelo {

struct MeasurementRecord;

// Which stored measurements a list shows: the site text contains site (any case), the
// evaluation period overlaps from..to, evaluated against one limit set (its SHA-256; empty:
// any), only those whose overall verdict is FAIL.
struct LibraryFilter {
    std::string site;
    std::optional<CTimeStamp> from;
    std::optional<CTimeStamp> to;
    std::string limitSha256;
    bool failingOnly = false;
};

// One row of a list: a measurement with one of its evaluations. Times are ISO 8601 texts.
struct LibraryEntry {
    std::string sha256;
    std::string fileName;
    std::string filePath;
    std::string site;
    std::string loggerSerial;
    std::string periodStart;
    std::string periodEnd;
    long long intervals = 0;
    long long gaps = 0;
    long long events = 0;
    std::string limitName;
    std::string limitSha256;
    std::string rules;    // the rule set's key
    std::string verdict;  // "pass", "fail", "no-verdict"; empty: stored before per-week verdicts
    long long weeks = 0;
    long long judgedWeeks = 0;
};

// One cell of the report: of a site's measurements judged on a criterion against one limit
// set, how many failed it in at least one week (or over the whole period).
struct LibraryReportRow {
    std::string site;
    std::string criterion;
    long long measurements = 0;
    long long failing = 0;
};

// One stored value of a trend: the measurement, the interval's end and its value (none where
// the measurement lacks the channel).
struct LibraryTrendPoint {
    std::string sha256;
    std::string time;
    std::optional<double> value;
};

// The measurement library: evaluated measurement files in one store, an SQLite file or a
// PostgreSQL database, answered by site, period and verdict. One object per thread.
class MeasurementLibrary {
public:
    enum class AddResult { kAdded, kAlreadyStored, kFailed };

    // Opens the store an address names (see OpenLibraryConnection) and creates or migrates its
    // tables; none, with the reason in error, when that fails. A store that only answers is
    // opened kExisting: a mistyped path then makes nothing.
    static std::unique_ptr<MeasurementLibrary> Open(const std::string& address, std::string& error,
                                                    StoreOpening opening = StoreOpening::kCreate);

    // Whether the file with this digest is stored with a verdict against this limit set.
    std::optional<bool> Contains(const std::string& sha256, const std::string& limitSha256);
    // Stores a record in one transaction: the measurement when it is new (its digest), its
    // evaluation when the measurement has none for the limit set. Two writers adding the same
    // file at once store it once.
    AddResult Add(const MeasurementRecord& record);
    bool List(const LibraryFilter& filter, std::vector<LibraryEntry>& entries);
    // Sites by criteria against one limit set (its SHA-256), the worst site (largest share of
    // failing criteria) first, criteria in the verdict's order.
    bool Report(const std::string& limitSha256, std::vector<LibraryReportRow>& rows);
    // A trend channel's values across the measurements whose site contains site, in time order.
    bool Trend(const std::string& site, int channelId, const LibraryFilter& period,
               std::vector<LibraryTrendPoint>& points);
    // The stored verdict of a measurement against a limit set: its windows and criteria, the
    // overall verdict; false when there is none.
    bool StoredVerdict(const std::string& sha256, const std::string& limitSha256,
                       VerdictDocument& verdict);
    // Removes the measurements with this digest, or stored from this path; how many in removed.
    bool Remove(const std::string& sha256OrPath, int& removed);

    const std::string& ErrorText() const { return error_; }
    LibraryConnection& Connection() { return *connection_; }

    // The store went away (a server that stopped): nothing further can be stored or read.
    bool StoreLost() const { return connection_->Lost(); }

private:
    explicit MeasurementLibrary(std::unique_ptr<LibraryConnection> connection);
    bool Fail();
    bool Store(const MeasurementRecord& record, bool& added);
    bool StoreDetails(const MeasurementRecord& record, long long measurementId);
    bool StoreEvaluation(const MeasurementRecord& record, long long measurementId, bool& added);
    bool SitesContaining(const std::string& text, std::vector<std::string>& sites);

    std::unique_ptr<LibraryConnection> connection_;
    std::string error_;
};

}  // namespace varelo
