#pragma once

#include <signal.h>

#include <string>

namespace varelo {

// The named temporary files of the writers: ".NAME.~PID.XXXXXX" beside their target, and
// ".NAME.~PID.pair", the note of two files being put in place together.

// A fresh temporary name beside target.
std::string TemporaryName(const std::string& target);
// The note of a pair whose first target is target.
std::string PairNoteName(const std::string& target);
// The folder of a path, "." for a bare name.
std::string FolderOf(const std::string& path);

// Clears what killed writers left in folder: temporary files of processes that are gone are
// removed, and a pair they were putting in place is completed from its note.
void SweepFolder(const std::string& folder);

// While registered, a temporary file is removed when the process is ended by SIGTERM, SIGINT
// or SIGHUP (with any database journal beside it); the signal then ends the process as it
// would have. Handlers a program set itself are left alone.
void RegisterTemporary(const std::string& path);
void ForgetTemporary(const std::string& path);

// Holds SIGTERM, SIGINT and SIGHUP back for its lifetime: steps that must not be cut in two
// run inside one, and a signal that came meanwhile takes effect at its end.
class EndSignalsHeld {
public:
    EndSignalsHeld();
    ~EndSignalsHeld();
    EndSignalsHeld(const EndSignalsHeld&) = delete;
    EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

private:
    sigset_t before_;
};

}  // namespace varelo
