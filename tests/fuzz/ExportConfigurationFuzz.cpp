// The database export's configuration file under libFuzzer: whatever it holds, reading its
// tables and its header table either refuses it with a message or gives columns the export
// can use: names that are not empty and channels the measurement holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "export/AccessConfiguration.h"
#include "platform/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace varelo;
    if (size == 0) return 0;
    // The first byte chooses which channels the measurement holds.
    const uint8_t held = data[0];
    const IniFile ini =
        IniFile::Parse(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    SilentUserInterface ui;
    AccessConfiguration configuration;
    const auto holds = [held](int channel) { return (held >> (channel & 7) & 1) != 0; };
    if (ReadAccessConfiguration(ini, holds, ui, configuration)) {
        for (const AccessTableSpec& table : configuration.tables) {
            fuzz::Require(!table.name.empty(), "a table without a name");
            for (const AccessColumnSpec& column : table.columns) {
                fuzz::Require(!column.name.empty(), "a column without a name");
                fuzz::Require(column.fill != ColumnFill::kValue || column.channelId == -1 ||
                                  holds(column.channelId),
                              "a column of values of a channel the measurement lacks");
            }
        }
    }
    HeaderTableConfiguration header;
    ReadHeaderTableConfiguration(ini, ui, header);
    return 0;
}
