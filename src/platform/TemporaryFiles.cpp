/*
 * Names, sweeps and signal-time cleanup of writers' temporary files. TemporaryName and
 * PairNoteName build the dotted names that ParseLeftover later splits back into a writer pid and a
 * suffix. SweepFolder uses that split to find files whose writer process no longer exists: it
 * removes them, renames kept ones through KeptName, or completes a half-done pair from its note.
 * RegisterTemporary copies a path into a fixed slot table that the signal handler reads, so a
 * process ended by SIGTERM, SIGINT or SIGHUP settles its own files; ForgetTemporary frees the slot
 * once the file is in place.
 */
#include "platform/TemporaryFiles.h"

#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <string_view>
#include <vector>

namespace varelo {

namespace {

namespace fs = std::filesystem;

// The random characters in each temporary name; IsTemporarySuffix, IsKeptSuffix and IsTemporaryOf
// all count on exactly this many after the pid.
constexpr size_t kSuffixLength = 6;
constexpr std::string_view kPairSuffix = "pair";
constexpr std::string_view kKeptSuffix = ".keep";
// The signals the handler is installed for and the ones EndSignalsHeld blocks; both read this one
// list.
constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
// What a database engine writes beside the file it was given.
constexpr const char* kDatabaseCompanions[] = {"-journal", "-wal", "-shm"};

// A leftover's parts: the process that wrote it and what follows its number.
struct Leftover {
    pid_t pid = 0;
    std::string_view suffix;
};

// Splits a name of the form .NAME.~PID.SUFFIX at its last ".~": for ".run.db.~4211.k3x9ab.keep"
// the digits run to the next dot, giving pid 4211 and suffix "k3x9ab.keep". A name not starting
// with a dot, with no ".~" after its first character, or whose pid is not a positive number
// followed by a dot is no leftover.
bool ParseLeftover(std::string_view name, Leftover& leftover) {
    const size_t mark = name.rfind(".~");
    if (name.empty() || name[0] != '.' || mark == std::string_view::npos || mark == 0) return false;
    const std::string digits(name.substr(mark + 2));
    char* end = nullptr;
    const long pid = std::strtol(digits.c_str(), &end, 10);
    if (pid <= 0 || end == digits.c_str() || *end != '.') return false;
    leftover.pid = pid_t(pid);
    // The suffix is a view into name, so it lives only as long as the caller's string.
    leftover.suffix = name.substr(mark + 2 + size_t(end - digits.c_str()) + 1);
    return true;
}

// A kept temporary's suffix is its six random characters plus ".keep", 11 characters in all.
bool IsKeptSuffix(std::string_view suffix) {
    return suffix.size() == kSuffixLength + kKeptSuffix.size() && suffix.ends_with(kKeptSuffix);
}

// A plain temporary has exactly its six random characters; one with a database companion ending,
// such as "k3x9ab-wal", is removed as stale too.
bool IsTemporarySuffix(std::string_view suffix) {
    if (suffix.size() == kSuffixLength) return true;
    for (const char* companion : kDatabaseCompanions)
        if (suffix.size() > kSuffixLength && suffix.substr(kSuffixLength) == companion) return true;
    return false;
}

// Signal 0 only checks the pid; ESRCH means no such process, while a failure such as EPERM means
// the process exists under another user, so its files are left alone.
bool ProcessIsGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Whether temporary is what the writer pid made for target, beside it: a note names nothing
// else, so a note someone else put into a shared folder moves no other file.
fs::path FolderPath(const fs::path& path) {
    // Errors from absolute are ignored; the folder compared is that of the normalized path, so
    // "a/./x" and "a/x" match.
    std::error_code ec;
    return fs::absolute(path, ec).lexically_normal().parent_path();
}

// Only a plain temporary qualifies: the name must start with the target's name and this pid and
// hold exactly six characters after that, so a ".keep" file or a companion never matches.
bool IsTemporaryOf(const fs::path& temporary, const fs::path& target, pid_t pid) {
    const std::string prefix = "." + target.filename().string() + ".~" + std::to_string(pid) + ".";
    const std::string name = temporary.filename().string();
    return FolderPath(temporary) == FolderPath(target) && name.starts_with(prefix) &&
           name.size() == prefix.size() + kSuffixLength;
}

// A pair note holds "temporary, target" twice and "end": the pair was complete under its
// temporary names, so whatever was not yet renamed is renamed now. A note cut short was
// written before any rename: its temporaries are simply stale.
void CompletePair(const fs::path& note, pid_t pid) {
    // An unreadable or partly written note gives fewer than five lines and so counts as not whole.
    std::ifstream in(note);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Both temporaries must lie beside their targets and the first target in the note's folder;
    // otherwise nothing is renamed.
    const bool whole =
        lines.size() == 5 && lines[4] == "end" && IsTemporaryOf(lines[0], lines[1], pid) &&
        IsTemporaryOf(lines[2], lines[3], pid) && FolderPath(lines[1]) == FolderPath(note);
    // Whole or not, the note is removed afterwards; the temporaries of a cut-short note are
    // removed by the sweep as stale.
    if (whole) {
        for (size_t i = 0; i < 4; i += 2) {
            std::error_code ec;
            // A temporary already renamed before the writer died no longer exists and is skipped,
            // so completion picks up wherever the writer stopped.
            if (fs::exists(lines[i], ec)) ::rename(lines[i].c_str(), lines[i + 1].c_str());
        }
    }
    ::unlink(note.c_str());
}

// The temporaries registered for removal on an ending signal; plain arrays, because the
// handler may touch nothing else.
constexpr size_t kSlots = 32;
// claimed reserves a slot between threads through compare-exchange; ready is set only after both
// strings are copied, so the handler reads a slot only when its path is complete.
struct Slot {
    std::atomic<bool> claimed{false};
    std::atomic<bool> ready{false};
    char path[PATH_MAX] = {};
    char keepAs[PATH_MAX] = {};  // a kept file's visible name; empty: remove the file
};
// Static storage: at most 32 temporaries are registered at once, and a further RegisterTemporary
// finds no slot and registers nothing.
std::array<Slot, kSlots> slots;

// Also unlinks path plus each of -journal, -wal and -shm, building each name in a stack buffer
// rather than a std::string.
void RemoveWithCompanions(const char* path) {
    ::unlink(path);
    // Room for a path under PATH_MAX, which RegisterTemporary enforces, plus the longest companion
    // ending and its terminator.
    char companion[PATH_MAX + 16];
    const size_t length = std::strlen(path);
    for (const char* suffix : kDatabaseCompanions) {
        std::memcpy(companion, path, length);
        std::memcpy(companion + length, suffix, std::strlen(suffix) + 1);
        ::unlink(companion);
    }
}

// Settles every ready slot, then restores the default action and raises the signal again, so the
// process ends with the status that signal would have given it. The signal stays blocked while its
// handler runs, so the raised one is delivered once the handler returns.
extern "C" void RemoveTemporariesAndEnd(int signal) {
    for (Slot& slot : slots) {
        if (!slot.ready.load()) continue;
        if (slot.keepAs[0] != '\0')
            ::rename(slot.path, slot.keepAs);
        else
            RemoveWithCompanions(slot.path);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Runs once per process, on the first registration; a signal whose disposition is not the default,
// ignored or handled by the program itself, keeps it.
void InstallHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int signal : kEndSignals) {
            struct sigaction now {};
            if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
            struct sigaction action {};
            action.sa_handler = RemoveTemporariesAndEnd;
            sigemptyset(&action.sa_mask);
            ::sigaction(signal, &action, nullptr);
        }
    });
}

sigset_t EndSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kEndSignals)
        sigaddset(&set, signal);
    return set;
}

}  // namespace

// For "run.db" the parent path is empty, so "." is returned and names built on it read
// "./.run.db...".
std::string FolderOf(const std::string& path) {
    const std::string folder = fs::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// Six characters out of 36, drawn from a per-thread generator seeded once per thread. For target
// "logs/run.db" in process 812 the result looks like "logs/.run.db.~812.q4z0mc", with ".keep"
// added when kept.
std::string TemporaryName(const std::string& target, bool kept) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::minstd_rand random(std::random_device{}());
    std::string suffix(kSuffixLength, ' ');
    for (char& c : suffix)
        c = kLetters[random() % (sizeof kLetters - 1)];
    return FolderOf(target) + "/." + fs::path(target).filename().string() + ".~" +
           std::to_string(::getpid()) + "." + suffix + (kept ? std::string(kKeptSuffix) : "");
}

// Recovers the target from the text between the leading dot and the last ".~":
// ".run.db.~812.q4z0mc.keep" gives "run.db" in the same folder. If that file exists, process 812's
// file becomes "run-crashed-812.db"; a name that does not parse comes back unchanged.
std::string KeptName(const std::string& temporary) {
    const std::string name = fs::path(temporary).filename().string();
    Leftover leftover;
    if (!ParseLeftover(name, leftover)) return temporary;
    const fs::path target = fs::path(FolderOf(temporary)) / name.substr(1, name.rfind(".~") - 1);
    std::error_code ec;
    if (!fs::exists(target, ec)) return target.string();
    return (target.parent_path() / (target.stem().string() + "-crashed-" +
                                    std::to_string(leftover.pid) + target.extension().string()))
        .string();
}

// Same prefix as TemporaryName but "pair" in place of the random characters, so a process has one
// note per first target.
std::string PairNoteName(const std::string& target) {
    return FolderOf(target) + "/." + fs::path(target).filename().string() + ".~" +
           std::to_string(::getpid()) + "." + std::string(kPairSuffix);
}

// Only leftovers whose writer is gone are touched; a folder that cannot be listed yields no
// entries and an empty result.
std::vector<std::string> SweepFolder(const std::string& folder) {
    std::error_code ec;
    std::vector<fs::path> stale;
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        Leftover leftover;
        const std::string name = entry.path().filename().string();
        if (!ParseLeftover(name, leftover) || !ProcessIsGone(leftover.pid)) continue;
        if (leftover.suffix == kPairSuffix) {
            CompletePair(entry.path(), leftover.pid);  // first: it needs its temporaries
        } else if (IsKeptSuffix(leftover.suffix)) {
            const std::string visible = KeptName(entry.path().string());
            // A kept file whose rename fails stays as it is and is not reported.
            if (::rename(entry.path().c_str(), visible.c_str()) == 0) kept.push_back(visible);
        } else if (IsTemporarySuffix(leftover.suffix)) {
            // Stale files are removed only after the scan, so a pair note met later in the listing
            // still finds the temporaries it must rename.
            stale.push_back(entry.path());
        }
    }
    for (const fs::path& path : stale)
        ::unlink(path.c_str());
    return kept;
}

// The visible name is worked out now, where allocation is possible, since the handler can only
// copy; a path or name too long for a slot is not registered.
void RegisterTemporary(const std::string& path) {
    Leftover leftover;
    const bool kept = ParseLeftover(fs::path(path).filename().string(), leftover) &&
                      IsKeptSuffix(leftover.suffix);
    const std::string keepAs = kept ? KeptName(path) : std::string();
    if (path.size() >= PATH_MAX || keepAs.size() >= PATH_MAX) return;
    InstallHandlers();
    for (Slot& slot : slots) {
        bool expected = false;
        if (!slot.claimed.compare_exchange_strong(expected, true)) continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        std::memcpy(slot.keepAs, keepAs.c_str(), keepAs.size() + 1);
        // Set last, so the handler never sees a half-written slot.
        slot.ready.store(true);
        return;
    }
}

// Frees the first ready slot holding this exact path; an unregistered path changes nothing.
void ForgetTemporary(const std::string& path) {
    for (Slot& slot : slots) {
        if (!slot.ready.load() || path != slot.path) continue;
        // ready goes false before claimed, so the handler stops reading the slot before another
        // registration can overwrite it.
        slot.ready.store(false);
        slot.claimed.store(false);
        return;
    }
}

// Blocks the three signals for the calling thread only, keeping its previous mask in before_.
EndSignalsHeld::EndSignalsHeld() {
    const sigset_t set = EndSignals();
    ::pthread_sigmask(SIG_BLOCK, &set, &before_);
}

// Restoring the earlier mask lets a signal held back meanwhile be delivered now.
EndSignalsHeld::~EndSignalsHeld() {
    ::pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

}  // namespace varelo
