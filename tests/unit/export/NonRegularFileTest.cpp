/*
 * Checks that every file reader gives up on a named pipe and on /dev/zero instead of blocking or
 * reading without end. The fixture makes a FIFO in a temporary directory; each entry of the reader
 * table opens both paths and must return false. Where a reader reports a fault, only the
 * not-regular fault counts as a refusal. Further tests check that the user messages for a pipe say
 * so, and how ReadRegularFile treats its size bound, a missing file and a directory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "app/FileErrorMessage.h"
#include "app/FileFault.h"
#include "evaluation/LimitValueFile.h"
#include "evaluation/LimitValues.h"
#include "export/pqdif/PqdifReader.h"
#include "measurement/MeasurementFile.h"
#include "measurement/MeasurementFileReader.h"
#include "platform/RegularFile.h"
#include "platform/WireTrace.h"
#include "support/RecordingUserInterface.h"
#include "support/TempDir.h"
#include "timeplot/AoaDefinition/AOARootObj.h"

namespace varelo {
namespace {

// j: every file reader refuses what is not a regular file. A pipe without a writer blocked the
// measurement and limit readers until killed; a device such as /dev/zero made the trace, PQDIF
// and definition readers grow without bound. Each reader must come back, refusing.
class NonRegularFile : public ::testing::Test {
protected:
    // Members are initialised before this body runs, in declaration order: dir must stay declared
    // before fifo, whose initialiser uses it.
    NonRegularFile() { EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0); }

    test::TempDir dir;
    const std::string fifo = dir.File("pipe.VXM");
    test::RecordingUserInterface ui;
};

// The name is only for failure messages.
struct Reader {
    const char* name;
    std::function<bool(const std::string&)> read;  // true: the reader took the path
};

std::vector<Reader> Readers() {
    return {
        {"measurement file",
         [](const std::string& path) {
             MeasurementData data;
             FileFault fault;
             const bool read = ReadMeasurementFile(path, data, &fault);
             // A failure for any reason other than NotRegular still fails the test.
             EXPECT_TRUE(read || fault.kind == FileFault::Kind::NotRegular) << path;
             return read;
         }},
        {"limit file",
         [](const std::string& path) {
             CLimitValues limits;
             // Limit and job readers return only a flag, so only their refusal is checked.
             return ReadLimitFile(path, limits);
         }},
        {"job file",
         [](const std::string& path) {
             CMeasurementJob job;
             return ReadJobFile(path, job);
         }},
        {"wire trace",
         [](const std::string& path) {
             WireTrace trace;
             WireTraceError error;
             const bool read = WireTrace::Read(path, trace, error);
             EXPECT_TRUE(read || error.text == "not a regular file") << error.text;
             return read;
         }},
        {"PQDIF file",
         [](const std::string& path) {
             std::vector<pqdif::Record> records;
             std::string fault;
             const bool read = pqdif::ReadPqdifFile(path, records, fault);
             EXPECT_TRUE(read || fault.ends_with("not a regular file")) << fault;
             return read;
         }},
        {"definition file",
         [](const std::string& path) {
             CAOARootObj root;
             OsError error;
             // Only AoaReadError::None counts as the file being taken.
             const bool read = root.Read(path, 0, 1252, &error) == AoaReadError::None;
             EXPECT_TRUE(read || error.code == kNotARegularFile) << error.text;
             return read;
         }},
    };
}

TEST_F(NonRegularFile, EveryReaderRefusesAPipeAndADevice) {
    for (const Reader& reader : Readers()) {
        // Opening a FIFO for reading with no writer blocks under POSIX, so a reader that did not
        // refuse would hang here rather than fail.
        for (const std::string& path : {fifo, std::string("/dev/zero")})
            EXPECT_FALSE(reader.read(path)) << reader.name << " took " << path;
    }
}

TEST_F(NonRegularFile, MessagesForAPipeComeBackAndSaySo) {
    CLimitValues limits;
    // LoadLimitFile reports to ui on its own; the measurement path needs the explicit
    // ShowReadFailure below.
    EXPECT_FALSE(LoadLimitFile(fifo, ui, limits));
    MeasurementData data;
    FileFault fault;
    EXPECT_FALSE(ReadMeasurementFile(fifo, data, &fault));
    ShowReadFailure(ui, fifo, &fault);
    // The limit file's failure is a keyed text of its own (no number), the measurement's 374.
    ASSERT_EQ(ui.MessageIds(), (std::vector<int>{0, 374}));
    // Every recorded message must name the cause.
    for (const auto& message : ui.messages)
        EXPECT_NE(message.text.find("the file is not a regular file"), std::string::npos)
            << message.text;
}

TEST(RegularFile, ReadsWholeFilesWithinTheBoundOnly) {
    test::TempDir dir;
    dir.Write("f", std::string(100, 'x'));
    std::string bytes;
    int osError = 0;
    EXPECT_EQ(ReadRegularFile(dir.File("f"), 100, bytes, osError), RegularFileError::None);
    EXPECT_EQ(bytes, std::string(100, 'x'));
    // The bound is inclusive: 100 bytes pass a bound of 100 and fail one of 99, and the failed
    // read leaves bytes empty.
    EXPECT_EQ(ReadRegularFile(dir.File("f"), 99, bytes, osError), RegularFileError::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(ReadRegularFile(dir.File("missing"), 99, bytes, osError),
              RegularFileError::CannotOpen);
    EXPECT_EQ(osError, ENOENT);
    // A directory opens, but is refused as not regular.
    EXPECT_EQ(ReadRegularFile(dir.Path(), 99, bytes, osError), RegularFileError::NotRegular);
}

}  // namespace
}  // namespace varelo
