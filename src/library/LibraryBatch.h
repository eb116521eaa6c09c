#pragma once

#include <functional>
#include <string>
#include <vector>

namespace varelo {

class AppOptions;
class MeasurementLibrary;
class Settings;

// What became of one file given to the library.
struct LibraryFileOutcome {
    // kNotTried: the store went away before this file's turn.
    enum Result { kAdded, kAlreadyStored, kFailed, kNotTried };
    std::string path;
    Result result = kFailed;
    std::string message;  // why it failed
};

// The measurement files of the paths given: a file as it is, a folder's measurement files
// (*.VXM, any case) with those of its subfolders, sorted. Links to folders are followed, each
// folder walked once (a link back up is no loop). Paths that are neither go to missing; a
// folder that cannot be read goes to unreadable ("FOLDER: reason") and the walk goes on.
std::vector<std::string> MeasurementFilesIn(const std::vector<std::string>& paths,
                                            std::vector<std::string>& missing,
                                            std::vector<std::string>& unreadable);

// Evaluates files against one limit file on jobs threads and stores each in the library in a
// transaction of its own; a file already stored with this limit file is not evaluated again.
// progress(done, total) is called after each file, from the thread that finished it, one call
// at a time. Outcomes in the order of files.
std::vector<LibraryFileOutcome> AddToLibrary(
    MeasurementLibrary& library, Settings& settings, AppOptions& options,
    const std::vector<std::string>& files, const std::string& limitFile, int jobs,
    const std::function<void(size_t done, size_t total)>& progress = {});

}  // namespace varelo
