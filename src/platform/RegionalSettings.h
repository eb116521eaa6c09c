#pragma once

namespace varelo {

// Takes the user's regional settings from the environment for dates, times and characters,
// and keeps numbers in the C form: files, exports and JSON are written and read with the
// point, and the regional decimal separator is put in only where the user chose it.
// A Qt application applies the whole environment when it starts, so its programs call this
// once their application object exists.
void ApplyRegionalSettings();

}  // namespace varelo
