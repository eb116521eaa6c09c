#pragma once

#include <string>

namespace varelo {

// An operating-system failure: its code and the system's own text for it.
struct OsError {
    int code = 0;
    std::string text;

    bool Failed() const { return code != 0; }
    static OsError None() { return {}; }
    static OsError FromErrno(int err);
    // A target that exists but is no regular file (a directory, a device, a pipe): writing
    // there would replace it or feed it, so the writers refuse it.
    static OsError NotARegularFile();
};

// The code of NotARegularFile; the system has no error number for it.
inline constexpr int kNotARegularFile = -1;

}  // namespace varelo
