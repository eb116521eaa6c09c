// The PQDIF export's entry point as the desktop calls it: progress, cancelling, refusals.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "export/ExportSource.h"
#include "export/pqdif/PqdifContent.h"
#include "export/pqdif/PqdifExport.h"
#include "measurement/RawScaling.h"
#include "support/SteadyMeasurement.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

class PqdifExportTest : public ::testing::Test {
protected:
    // 300 intervals of 600 s from 2026-03-02 00:10: three calendar days.
    MeasurementData data = test::SteadyMeasurement(kMeasFuncA, 300, 17600);
    test::TempDir dir;
    PqdifExportRequest request;

    void SetUp() override {
        CRawScaling scaling;
        scaling.Build(data.job, data.fileVersion, 0);
        data.intervals.SetScaling(scaling);
        request.path = dir.File("out.pqd");
        request.channels = {1011, 2011, 1012};
        request.start = CTimeStamp(2026, 3, 1, 0, 0, 0);
        request.end = CTimeStamp(2026, 3, 9, 0, 0, 0);
    }
    PqdifExportResult Export(const PqdifProgress& progress = {}) {
        return ExportPqdif(ExportSource(data), request, progress);
    }
};

TEST_F(PqdifExportTest, ProgressCountsDaysAndCancelLeavesTheOldFile) {
    std::vector<size_t> done;
    const PqdifExportResult full = Export([&](size_t d, size_t total) {
        EXPECT_EQ(total, 300u);
        done.push_back(d);
        return true;
    });
    ASSERT_TRUE(full.written) << full.fault;
    // 00:10 to 24:00 is a day of 144 intervals.
    EXPECT_EQ(done, (std::vector<size_t>{144, 288, 300}));
    EXPECT_EQ(full.intervals, 300u);
    EXPECT_EQ(full.channels, 2u);  // "Voltage AN" with AVG and MAX, "Voltage BN" with AVG

    { std::ofstream(request.path, std::ios::trunc) << "old"; }
    const PqdifExportResult cancelled = Export([](size_t, size_t) { return false; });
    EXPECT_FALSE(cancelled.written);
    EXPECT_TRUE(cancelled.cancelled);
    std::ifstream in(request.path);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "old");
}

TEST_F(PqdifExportTest, PeriodLimitsTheDaysAndUnmappedChannelsAreRefused) {
    request.start = CTimeStamp(2026, 3, 2, 12, 0, 0);
    request.end = CTimeStamp(2026, 3, 3, 12, 0, 0);
    const PqdifExportResult r = Export();
    ASSERT_TRUE(r.written) << r.fault;
    // 12:10 to 24:00 of the first day, 00:10 to 12:00 of the second: 72 + 72 intervals.
    EXPECT_EQ(r.intervals, 144u);
    std::vector<pqdif::Record> records;
    pqdif::PqdifContent content;
    std::string fault;
    ASSERT_TRUE(pqdif::ReadPqdifFile(request.path, records, fault) &&
                pqdif::ReadContent(records, content, fault))
        << fault;
    ASSERT_EQ(content.observations.size(), 2u);
    EXPECT_EQ(content.observations[0].channels[0].series[0].size(), 72u);

    request.channels = {1102};  // a quantity the table leaves out
    const PqdifExportResult refused = Export();
    EXPECT_FALSE(refused.written);
    EXPECT_NE(refused.fault.find("1102"), std::string::npos);
}

}  // namespace
}  // namespace varelo
