/*
 * Finds measurement files among given paths and adds them to a measurement library on several
 * threads. MeasurementFilesIn expands folders recursively into sorted lists of ".VXM" files.
 * AddToLibrary prepares one outcome per file, and then the calling thread and its workers claim
 * files by a shared atomic index. Each file is hashed, looked up, opened as a document and stored
 * as a record, with every library call under one mutex. Once the store is lost, files not yet
 * reached are marked not tried.
 */
#include "library/LibraryBatch.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "document/DocumentVerdict.h"
#include "document/Vamor800Doc.h"
#include "library/MeasurementLibrary.h"
#include "library/MeasurementRecord.h"
#include "library/MessageCollector.h"
#include "platform/Sha256.h"

namespace varelo {

namespace fs = std::filesystem;

namespace {

// The extension compares case-insensitively: "a.vxm" and "a.VXM" both match.
bool IsMeasurementFile(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return extension == ".VXM";
}

// Everything one batch shares between its threads; the library is used by one at a time.
struct Batch {
    Batch(MeasurementLibrary& library, Settings& settings, AppOptions& options,
          const std::vector<std::string>& files, const std::string& limitFile,
          const std::string& limitSha256, const std::function<void(size_t, size_t)>& progress)
        : library(library),
          settings(settings),
          options(options),
          files(files),
          limitFile(limitFile),
          limitSha256(limitSha256),
          progress(progress),
          verdictOptions(SettingsVerdictOptions(settings)) {}

    MeasurementLibrary& library;
    Settings& settings;
    AppOptions& options;
    // These references point at AddToLibrary's arguments and locals, which outlive every worker
    // because all are joined before it returns.
    const std::vector<std::string>& files;
    const std::string& limitFile;
    const std::string& limitSha256;
    const std::function<void(size_t, size_t)>& progress;
    const VerdictOptions verdictOptions;
    std::vector<LibraryFileOutcome> outcomes;
    std::atomic<size_t> next{0};
    std::atomic<bool> storeLost{false};  // the rest is not tried: it would fail the same way
    std::mutex mutex;
    size_t done = 0;

    void AddOne(LibraryFileOutcome& outcome);
    void Run();
};

void Batch::AddOne(LibraryFileOutcome& outcome) {
    // Hashing runs outside the lock, so threads hash in parallel.
    const std::optional<std::string> sha256 = FileSha256(outcome.path);
    if (!sha256) {
        outcome.message = "the file cannot be read";
        return;
    }
    {
        std::lock_guard lock(mutex);
        if (storeLost) {
            outcome.result = LibraryFileOutcome::kNotTried;
            return;
        }
        const std::optional<bool> stored = library.Contains(*sha256, limitSha256);
        // A failed lookup keeps the library's error text and records whether the store itself was
        // lost.
        if (!stored) {
            outcome.message = library.ErrorText();
            storeLost = library.StoreLost();
            return;
        }
        if (*stored) {
            outcome.result = LibraryFileOutcome::kAlreadyStored;
            return;
        }
    }
    // Opening and converting the document also happen outside the lock; the collector gathers its
    // messages for the outcome.
    MessageCollector ui;
    CVamor800Doc doc(settings, ui, options);
    doc.SetLimitFileOverride(limitFile);
    if (!doc.OpenFile(outcome.path)) {
        outcome.message = ui.Joined();
        return;
    }
    const MeasurementRecord record = MeasurementRecord::Of(doc, verdictOptions);
    std::lock_guard lock(mutex);
    // This is checked again because another thread may have lost the store while this one opened
    // its file.
    if (storeLost) {
        outcome.result = LibraryFileOutcome::kNotTried;
        return;
    }
    switch (library.Add(record)) {
        case MeasurementLibrary::AddResult::kAdded:
            outcome.result = LibraryFileOutcome::kAdded;
            break;
        case MeasurementLibrary::AddResult::kAlreadyStored:
            outcome.result = LibraryFileOutcome::kAlreadyStored;
            break;
        case MeasurementLibrary::AddResult::kFailed:
            outcome.message = library.ErrorText();
            storeLost = library.StoreLost();
            break;
    }
}

void Batch::Run() {
    // Each fetch-and-increment claims one index, so every file is handled by one thread only and
    // each outcome slot has a single writer.
    for (size_t i = next++; i < files.size(); i = next++) {
        if (storeLost)
            outcomes[i].result = LibraryFileOutcome::kNotTried;
        else
            AddOne(outcomes[i]);
        // Progress is counted and reported under the mutex, so the callback never runs
        // concurrently and done rises by one per call.
        std::lock_guard lock(mutex);
        ++done;
        if (progress) progress(done, files.size());
    }
}

}  // namespace

namespace {

// One folder's walk: the folders seen so far by device and inode, so that a link to a folder
// already walked (an ancestor, or one reached twice) adds nothing.
struct FolderWalk {
    std::set<std::pair<dev_t, ino_t>> seen;
    std::vector<std::string> found;
    std::vector<std::string>& unreadable;

    void Failed(const fs::path& folder, const std::error_code& error) {
        unreadable.push_back(folder.string() + ": " + error.message());
    }

    void Walk(const fs::path& folder) {
        struct stat st {};
        // A folder that cannot be stat'ed or was already seen is skipped without a message.
        if (::stat(folder.c_str(), &st) != 0 || !seen.insert({st.st_dev, st.st_ino}).second) return;
        std::error_code error;
        fs::directory_iterator it(folder, error);
        if (error) return Failed(folder, error);
        for (; it != fs::directory_iterator(); it.increment(error)) {
            if (error) return Failed(folder, error);
            std::error_code ignored;
            // Entry type errors count as false, so such an entry is skipped; is_directory follows
            // links, and the seen set stops the loops they could make.
            if (it->is_directory(ignored))
                Walk(it->path());
            else if (it->is_regular_file(ignored) && IsMeasurementFile(it->path()))
                found.push_back(it->path().string());
        }
        if (error) Failed(folder, error);
    }
};

}  // namespace

std::vector<std::string> MeasurementFilesIn(const std::vector<std::string>& paths,
                                            std::vector<std::string>& missing,
                                            std::vector<std::string>& unreadable) {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        std::error_code error;
        if (fs::is_directory(path, error)) {
            FolderWalk walk{{}, {}, unreadable};
            walk.Walk(path);
            // Each folder argument's files are sorted on their own, and directly named files keep
            // their place among the arguments.
            std::sort(walk.found.begin(), walk.found.end());
            files.insert(files.end(), walk.found.begin(), walk.found.end());
        } else if (fs::is_regular_file(path, error)) {
            files.push_back(path);
        } else {
            // A path that is neither folder nor regular file, including one whose check failed, is
            // reported missing.
            missing.push_back(path);
        }
    }
    return files;
}

std::vector<LibraryFileOutcome> AddToLibrary(MeasurementLibrary& library, Settings& settings,
                                             AppOptions& options,
                                             const std::vector<std::string>& files,
                                             const std::string& limitFile, int jobs,
                                             const std::function<void(size_t, size_t)>& progress) {
    // An unreadable limit file yields an empty hash, which fails every file with the same message
    // and starts no thread.
    const std::string limitSha256 = FileSha256(limitFile).value_or("");
    Batch batch(library, settings, options, files, limitFile, limitSha256, progress);
    // Outcomes are filled before any thread starts, so the vector never reallocates while workers
    // write into it; each starts as failed with no message.
    for (const std::string& file : files)
        batch.outcomes.push_back(
            {fs::absolute(file).lexically_normal().string(), LibraryFileOutcome::kFailed, {}});
    if (limitSha256.empty()) {
        for (LibraryFileOutcome& outcome : batch.outcomes)
            outcome.message = "the limit file " + limitFile + " cannot be read";
        return batch.outcomes;
    }
    // Jobs below 1 count as 1, and the count never exceeds the number of files: 8 jobs for 3 files
    // give 3 threads, the calling thread being one.
    const size_t threads =
        std::clamp<size_t>(size_t(std::max(jobs, 1)), 1, std::max<size_t>(files.size(), 1));
    std::vector<std::thread> workers;
    for (size_t t = 1; t < threads; ++t)
        workers.emplace_back([&batch] { batch.Run(); });
    batch.Run();
    for (std::thread& worker : workers)
        worker.join();
    return batch.outcomes;
}

}  // namespace varelo
