// The file readers against damaged copies of real files: every file cut at every line end,
// bytes inside record rows replaced, numbers replaced by 0, -1, 2^31, 2^32, 2^63, -2^63, 1e308,
// nan, inf and nothing. A damaged file that a reader takes as valid fails the test; under the
// sanitizer build any report ends it. The figures go to the test's output.
//
// VARELO_MUTATIONS sets how many rows and numbers are damaged per file (default 12);
// VARELO_MUTATION_SEED the random seed; VARELO_MUTATION_SEEDS a folder into which a sample of
// the damaged files is written, one subfolder per reader, to seed the fuzz targets' corpora.
// tools/mutation-check runs it with a larger count.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>

#include "app/FileFault.h"
#include "evaluation/LimitValueFile.h"
#include "evaluation/LimitValues.h"
#include "measurement/MeasurementFile.h"
#include "measurement/MeasurementFileReader.h"
#include "measurement/MeasurementFileWriter.h"
#include "measurement/MeasurementItems.h"
#include "platform/Paths.h"
#include "support/SteadyMeasurement.h"
#include "support/TempDir.h"

namespace varelo {
namespace {

namespace fs = std::filesystem;

// The three readers a fixture is checked against; Reads, Fault and SeedFolder each switch on it to
// pick ReadMeasurementFile, ReadLimitFile or ReadJobFile, or a seed subfolder.
enum class ReaderKind { Measurement, Limits, Job };

// One undamaged file. Every damaged copy is cut from text, and reader decides which reader must
// refuse it.
struct Fixture {
    std::string name;
    ReaderKind reader;
    std::string text;
};

// The names of the text items of the Logger and job sections, which hold no number to damage.
struct TextItemNames {
    // Only Text records a name; every other visit does nothing, so items holding numbers stay out
    // of the set.
    std::set<std::string> names;
    void Text(std::string_view name, std::string&) { names.emplace(name); }
    template <class T>
    void Integer(std::string_view, T&) {}
    template <class T>
    void Real(std::string_view, T&) {}
    void Time(std::string_view, CTimeStamp&) {}
    void SegmentTime(std::string_view, CTimeStamp&) {}
    void Bytes(std::string_view, std::array<uint8_t, 6>&) {}
    void Char(std::string_view, char&) {}
    void Discard() {}
};

// Returns the item names whose values the number search leaves alone in the named section. It
// visits a default logger info or a job at file version 1.02 and collects their text items; any
// other name, a closing tag's "/Name" included, gives only "Text". The objects serve only to reach
// the names, and their values are thrown away.
std::set<std::string> TextItems(std::string_view section) {
    TextItemNames visitor;
    if (section == "KelvaroConfiguration") {
        CLoggerInfo info;
        VisitLoggerInfoItems(visitor, info);
    } else if (section == "KelvaroJob") {
        CMeasurementJob job;
        int transducers = 0;
        VisitJobItems(visitor, job, kFileVersion102, transducers);
    } else {
        visitor.names = {"Text"};
    }
    return visitor.names;
}

// Adds two statistic segments an hour apart and three events a minute apart to a steady
// measurement, so the written file has rows in those lists too. It sets NrStat, EventReady and
// EventOpen to 2, 2 and 1 next to them.
MeasurementData Generated(uint32_t function) {
    MeasurementData data = test::SteadyMeasurement(function, 4);
    for (int i = 0; i < 2; ++i) {
        CStatisticSegment segment;
        segment.DateTime = CTimeStamp(2026, 3, 2, i, 0, 0);
        // Values other than zero, so these rows carry numbers worth replacing.
        segment.Freq10sec[20] = 359;
        segment.SignalVal[1][2][3] = 40000;
        data.statistics.Add(segment);
    }
    for (int i = 0; i < 3; ++i) {
        CEventRecord event;
        event.Phase = int16_t(1 + i);
        event.StartDateTime = CTimeStamp(2026, 3, 2, 0, 1 + i, 0);
        event.EndDateTime = CTimeStamp(2026, 3, 2, 0, 2 + i, 0, 500);
        event.Val = int16_t(800 + i);
        data.events.Add(event);
    }
    data.job.JobText[0] = "Feeder 7";
    data.job.NrStat = 2;
    data.job.EventReady = 2;
    data.job.EventOpen = 1;
    return data;
}

// Builds the list of fixtures: the two shipped measurement files; for functions A and P, a
// measurement and a job file written into dir by the writers and read back; and limit sets from
// the data folder. A failed write is only an EXPECT, and the fixture is still added; an empty text
// is caught by the test's ASSERT.
std::vector<Fixture> Fixtures(const test::TempDir& dir, size_t count) {
    std::vector<Fixture> fixtures;
    for (const char* name : {"measurement-v100-A.VXM", "measurement-v101-A.VXM"})
        fixtures.push_back({name, ReaderKind::Measurement,
                            test::ReadAll(std::string(VARELO_FIXTURES_DIR) + "/" + name)});
    for (uint32_t function : {kMeasFuncA, kMeasFuncP}) {
        const std::string name = function == kMeasFuncA ? "generated-A.VXM" : "generated-P.VXM";
        EXPECT_TRUE(WriteMeasurementFile(dir.File(name), Generated(function)));
        fixtures.push_back({name, ReaderKind::Measurement, test::ReadAll(dir.File(name))});
        const std::string job = function == kMeasFuncA ? "job.aua" : "job.AUP";
        EXPECT_TRUE(WriteJobFile(dir.File(job), Generated(function).job));
        fixtures.push_back({job, ReaderKind::Job, test::ReadAll(dir.File(job))});
    }
    // The shipped default first; the other shipped sets as far as the count reaches.
    std::vector<std::string> limitFiles;
    for (const auto& entry : fs::directory_iterator(DataFolder()))
        if (entry.path().extension() == ".gwd") limitFiles.push_back(entry.path().string());
    // Orders by whether the name lacks "En50160-50Hz": false sorts before true, so that set comes
    // first. std::sort is not stable, so the order among the other sets is unspecified.
    std::sort(limitFiles.begin(), limitFiles.end(), [](const auto& a, const auto& b) {
        return (a.find("En50160-50Hz") == std::string::npos) <
               (b.find("En50160-50Hz") == std::string::npos);
    });
    // One set per 24 of the count, plus one. At the default 12 that is only the first; at 48 it is
    // three, if the folder holds that many.
    const size_t limitSets = std::min(limitFiles.size(), 1 + count / 24);
    for (size_t i = 0; i < limitSets; ++i)
        fixtures.push_back({fs::path(limitFiles[i]).filename().string(), ReaderKind::Limits,
                            test::ReadAll(limitFiles[i])});
    return fixtures;
}

// True when the reader accepts the file; whatever was read is discarded.
bool Reads(ReaderKind reader, const std::string& path) {
    switch (reader) {
        case ReaderKind::Measurement: {
            MeasurementData data;
            return ReadMeasurementFile(path, data);
        }
        case ReaderKind::Limits: {
            CLimitValues limits;
            return ReadLimitFile(path, limits);
        }
        case ReaderKind::Job: {
            CMeasurementJob job;
            return ReadJobFile(path, job);
        }
    }
    return false;
}

// Reads the file again with a FileFault to get the text that explains a refusal. It is used only
// in the message when an undamaged fixture fails.
std::string Fault(ReaderKind reader, const std::string& path) {
    FileFault fault;
    MeasurementData data;
    CLimitValues limits;
    CMeasurementJob job;
    if (reader == ReaderKind::Measurement) ReadMeasurementFile(path, data, &fault);
    if (reader == ReaderKind::Limits) ReadLimitFile(path, limits, &fault);
    if (reader == ReaderKind::Job) ReadJobFile(path, job, &fault);
    return FileFaultText(fault);
}

const char* SeedFolder(ReaderKind reader) {
    switch (reader) {
        case ReaderKind::Measurement: return "measurement";
        case ReaderKind::Limits: return "limits";
        case ReaderKind::Job: return "job";
    }
    return "";
}

struct Line {
    size_t start, size;  // without its line end
};

// Splits at '\n'. A '\r' just before the '\n' is left out of size. Example: "ab\r\ncd" gives {0,
// 2} and {4, 2}. A final '\n' adds no empty line, because start then equals the size.
std::vector<Line> Lines(const std::string& text) {
    std::vector<Line> lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // The end > start test keeps an empty line from looking at the byte before its own start.
        const size_t size = end - start - (end > start && text[end - 1] == '\r' ? 1 : 0);
        lines.push_back({start, size});
        start = end + 1;
    }
    return lines;
}

// A number as it stands in an item or a row: what a replacement damages.
struct NumberPlace {
    size_t start, size;
};

// Collects each number a replacement can damage. These are the values of "<t>name=value</t>" items
// that are wholly a number and not a text item of the current section, and the number fields of
// "<i>,...</i>" rows. A bare "<Name>" line reloads the text names. texts is empty until the first
// one.
std::vector<NumberPlace> Numbers(const std::string& text) {
    static const std::regex number("[-+]?[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?");
    static const std::regex item("<t>([A-Za-z0-9_]+)=(.*)</t>");
    std::vector<NumberPlace> places;
    std::set<std::string> texts;
    for (const Line& line : Lines(text)) {
        const std::string content = text.substr(line.start, line.size);
        if (content.size() > 2 && content.front() == '<' && content.back() == '>' &&
            content.find("<t>") == std::string::npos && content.find("<i>") == std::string::npos)
            texts = TextItems(content.substr(1, content.size() - 2));
        std::smatch m;
        if (std::regex_match(content, m, item)) {
            if (!texts.count(m[1].str()) && std::regex_match(m[2].str(), number))
                places.push_back({line.start + size_t(m.position(2)), size_t(m.length(2))});
        } else if (content.starts_with("<i>,") && content.ends_with("</i>")) {
            // Example: "<i>,1,2,</i>" gives 1 at 4 and 2 at 6. The scan stops at 8, where "</i>"
            // starts.
            for (size_t at = 4; at < content.size() - 4;) {
                const size_t comma = content.find(',', at);
                const std::string value = content.substr(at, comma - at);
                if (std::regex_match(value, number))
                    places.push_back({line.start + at, value.size()});
                at = comma + 1;
            }
        }
    }
    return places;
}

// One tally is shared by all fixtures. wrong keeps at most 20 descriptions; acceptedWrongly counts
// them all.
struct Tally {
    int files = 0;
    int mustRefuse = 0;
    int acceptedWrongly = 0;
    int mayStand = 0;  // 0, -1 and 2^31 can be a field's value: either outcome is right
    int mayStandAccepted = 0;
    std::vector<std::string> wrong;
};

// Writes each damaged copy to the same file "mutated", overwriting the one before, reads it with
// the fixture's reader and counts the outcome. It holds references, so the fixture, folder and
// tally must outlive it.
class Mutations {
public:
    Mutations(const Fixture& fixture, const test::TempDir& dir, Tally& tally)
        : fixture_(fixture), dir_(dir), tally_(tally) {}

    // A must-refuse copy that reads counts as accepted wrongly. A may-stand copy only adds to how
    // often such copies read. Either kind may be kept as a seed.
    void Try(const std::string& damaged, bool mustRefuse, const std::string& what) {
        const std::string path = dir_.File("mutated");
        dir_.Write("mutated", damaged);
        const bool read = Reads(fixture_.reader, path);
        ++tally_.files;
        if (mustRefuse) {
            ++tally_.mustRefuse;
            if (read) {
                ++tally_.acceptedWrongly;
                if (tally_.wrong.size() < 20) tally_.wrong.push_back(fixture_.name + ": " + what);
            }
        } else {
            ++tally_.mayStand;
            tally_.mayStandAccepted += read ? 1 : 0;
        }
        KeepAsSeed(damaged);
    }

private:
    // Every 16th damaged file, when a seed folder is named.
    void KeepAsSeed(const std::string& damaged) {
        // Static, so the variable is read once, on the first call.
        static const char* folder = std::getenv("VARELO_MUTATION_SEEDS");
        // Counts across all fixtures, so files 16, 32 and so on are kept. That number in the name
        // keeps seeds from overwriting each other.
        if (!folder || tally_.files % 16 != 0) return;
        const fs::path target = fs::path(folder) / SeedFolder(fixture_.reader);
        fs::create_directories(target);
        std::ofstream(target / (fixture_.name + "-" + std::to_string(tally_.files)),
                      std::ios::binary)
            << damaged;
    }

    const Fixture& fixture_;
    const test::TempDir& dir_;
    Tally& tally_;
};

// An unset or empty variable gives the fallback. Text that strtoul cannot read gives 0, which
// skips all byte and number damage.
size_t CountFromEnvironment(const char* name, size_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? size_t(std::strtoul(text, nullptr, 10)) : fallback;
}

TEST(ReaderMutation, NoDamagedFileReadsAsValid) {
    const size_t count = CountFromEnvironment("VARELO_MUTATIONS", 12);
    // The default seed is 40. The same seed, count and fixtures give the same damaged copies on
    // every run.
    std::mt19937 random(unsigned(CountFromEnvironment("VARELO_MUTATION_SEED", 40)));
    test::TempDir dir;
    Tally tally;
    const std::vector<Fixture> fixtures = Fixtures(dir, count);
    for (const Fixture& fixture : fixtures) {
        // An empty file would have no lines to cut and no numbers.
        ASSERT_FALSE(fixture.text.empty()) << fixture.name;
        Mutations mutations(fixture, dir, tally);
        // The undamaged file reads: the readers refuse nothing that is sound.
        dir.Write("whole", fixture.text);
        // The sound file must read first; otherwise every refusal below would prove nothing.
        ASSERT_TRUE(Reads(fixture.reader, dir.File("whole")))
            << fixture.name << ": " << Fault(fixture.reader, dir.File("whole"));
        const std::vector<Line> lines = Lines(fixture.text);
        // Cuts at every line end but the last, which is the whole file; a large shipped limit
        // set only at as many as the count asks for beyond the first.
        const bool everyCut =
            fixture.reader != ReaderKind::Limits || fixture.name.starts_with("En50160-50Hz");
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            if (!everyCut && random() % lines.size() >= count) continue;
            // The copy ends where the next line starts, so line i keeps its line end.
            const size_t end = lines[i + 1].start;
            mutations.Try(fixture.text.substr(0, end), true,
                          "cut at line " + std::to_string(i + 1));
        }
        // Bytes inside rows: none of these can stand in a row.
        std::vector<Line> rows;
        // A row starts with "<i>,", so its size is at least 4 and the modulo below never divides
        // by zero.
        for (const Line& line : lines)
            if (fixture.text.compare(line.start, 4, "<i>,") == 0) rows.push_back(line);
        for (size_t n = 0; n < count && !rows.empty(); ++n) {
            const Line row = rows[random() % rows.size()];
            // length runs from 1 to min(40, size), and at keeps the run inside the row without its
            // line end. Example: size 10 gives length 1 to 10, starting at most 10 − length into
            // the row.
            const size_t length = 1 + random() % std::min<size_t>(40, row.size);
            const size_t at = row.start + random() % (row.size - length + 1);
            std::string damaged = fixture.text;
            for (size_t k = 0; k < length; ++k)
                damaged[at + k] = char(random() % 2 ? 0x80 + random() % 0x80 : 1 + random() % 8);
            mutations.Try(damaged, true, "bytes at " + std::to_string(at));
        }
        // Numbers replaced: what no field holds must be refused; 0, -1 and 2^31 may stand.
        const std::vector<NumberPlace> numbers = Numbers(fixture.text);
        // The draw below takes a modulo of this size, so the list must not be empty.
        ASSERT_FALSE(numbers.empty()) << fixture.name;
        static const std::pair<const char*, bool> kReplacements[] = {
            {"0", false},
            {"-1", false},
            {"2147483648", false},
            {"4294967296", true},
            {"9223372036854775808", true},
            {"-9223372036854775808", true},
            {"1e308", true},
            {"nan", true},
            {"inf", true},
            {"", true},
        };
        // Places are drawn with repetition. Each place gets all ten replacements, so count draws
        // give 10 × count copies.
        for (size_t n = 0; n < count; ++n) {
            const NumberPlace place = numbers[random() % numbers.size()];
            for (const auto& [replacement, mustRefuse] : kReplacements) {
                std::string damaged = fixture.text;
                // A replacement may be longer or shorter than the number, and the empty string
                // deletes it.
                damaged.replace(place.start, place.size, replacement);
                mutations.Try(damaged, mustRefuse,
                              fixture.text.substr(place.start, place.size) + " at " +
                                  std::to_string(place.start) + " -> \"" + replacement + "\"");
            }
        }
    }
    // The figures are printed whatever the outcome.
    std::printf(
        "reader mutation: %zu fixtures, %d damaged files tried, %d that must be refused, "
        "%d of them accepted wrongly; %d that may stand (0, -1, 2^31), %d of them "
        "accepted\n",
        fixtures.size(), tally.files, tally.mustRefuse, tally.acceptedWrongly, tally.mayStand,
        tally.mayStandAccepted);
    // The count catches every wrong acceptance; the loop names at most the first 20.
    EXPECT_EQ(tally.acceptedWrongly, 0);
    for (const std::string& wrong : tally.wrong)
        ADD_FAILURE() << "read as valid: " << wrong;
}

}  // namespace
}  // namespace varelo
