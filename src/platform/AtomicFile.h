#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/OsError.h"

namespace varelo {

// Writes a file beside its target and puts it under the target's name only when complete, so
// a failure or a kill never leaves a half file under the real name. The file being written
// has no name at all where the file system allows it, so a killed writer leaves nothing;
// else, and when a caller needs a path to write through, it is named ".NAME.~PID.XXXXXX":
// SIGTERM, SIGINT and SIGHUP remove it, and a later writer in the same folder removes such a
// file whose process has gone.
// A symbolic link is written through to the file it names and stays a link; a target that is
// no regular file is refused. A rewritten file keeps its permissions; a committed file and
// its folder entry are on the disk.
class AtomicFile {
public:
    // Kept: named, and worth having when its writer dies (a wire trace up to its last event):
    // an ending signal or the next writer in the folder gives it a visible name.
    enum class Temporary { Anonymous, Named, Kept };
    explicit AtomicFile(std::string path, Temporary kind = Temporary::Anonymous);
    ~AtomicFile();  // discards the temporary file unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    OsError Open();
    bool Write(std::string_view data);
    // A write failed; Commit will report it.
    bool WriteFailed() const { return writeFailed_; }
    // Why the failed write failed.
    OsError WriteError() const { return OsError::FromErrno(writeFailed_ ? writeError_ : 0); }
    std::FILE* Stream() { return file_; }
    // Flushes and syncs the complete file, still under no or a temporary name.
    OsError Finish();
    // Finishes if need be and renames onto the target.
    OsError Commit();
    void Discard();

    const std::string& TargetPath() const { return path_; }
    // The file written, where it has a name (Temporary::Named); empty otherwise.
    const std::string& TempPath() const { return tempPath_; }
    // The target's path with its symbolic links followed, once opened.
    const std::string& WrittenPath() const { return written_; }

private:
    friend OsError CommitBoth(AtomicFile&, AtomicFile&, std::string&);
    // Gives the finished file its temporary name and closes it.
    OsError Name();
    // Renames the named file onto the target.
    OsError Place();
    OsError OpenAnonymous(const std::string& folder);
    OsError OpenNamed();
    OsError Fail(int err);

    std::string path_;
    Temporary kind_;
    std::string written_;  // path_ with its symbolic links followed
    std::string tempPath_;
    std::FILE* file_ = nullptr;
    bool finished_ = false;
    bool writeFailed_ = false;
    int writeError_ = 0;  // errno of the failed write, so Commit names the real cause
};

// Commits two finished files so that both replace their targets or neither does: when the
// second cannot be put in place, the first target gets its earlier content back; a process
// killed between the two renames has the pair completed by the next writer in the folder.
// failedPath names the target that could not be written.
OsError CommitBoth(AtomicFile& first, AtomicFile& second, std::string& failedPath);

// Commits onto path fail with EEXIST when a file of that name exists by then: an output the
// user did not allow to be replaced, which another program may create after it was checked.
void RefuseReplacing(const std::string& path);

// The whole content in one step.
OsError WriteFileAtomically(const std::string& path, std::string_view content);

}  // namespace varelo
