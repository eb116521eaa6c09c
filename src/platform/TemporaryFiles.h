#pragma once

#include <signal.h>

#include <string>
#include <vector>

namespace varelo {

// The named temporary files of the writers: ".NAME.~PID.XXXXXX" beside their target,
// ".NAME.~PID.XXXXXX.keep" for one worth keeping when its writer dies (a wire trace), and
// ".NAME.~PID.pair", the note of two files being put in place together.

// A fresh temporary name beside target; kept: one to keep when its writer dies.
std::string TemporaryName(const std::string& target, bool kept = false);
// The visible name a kept temporary of a dead writer gets: its target's, or beside it
// "STEM-crashed-PID.EXT" when the target exists.
std::string KeptName(const std::string& temporary);
// The note of a pair whose first target is target.
std::string PairNoteName(const std::string& target);
// The folder of a path, "." for a bare name.
std::string FolderOf(const std::string& path);

// Clears what killed writers left in folder: temporary files of processes that are gone are
// removed, kept ones get their visible name, and a pair they were putting in place is
// completed from its note. The files given a visible name.
std::vector<std::string> SweepFolder(const std::string& folder);

// While registered, a temporary file is removed when the process is ended by SIGTERM, SIGINT
// or SIGHUP (with any database journal beside it), a kept one gets its visible name; the
// signal then ends the process as it would have. Handlers a program set itself are left alone.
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
