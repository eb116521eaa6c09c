#include "library/LibraryBatch.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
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
    const std::vector<std::string>& files;
    const std::string& limitFile;
    const std::string& limitSha256;
    const std::function<void(size_t, size_t)>& progress;
    const VerdictOptions verdictOptions;
    std::vector<LibraryFileOutcome> outcomes;
    std::atomic<size_t> next{0};
    std::mutex mutex;
    size_t done = 0;

    void AddOne(LibraryFileOutcome& outcome);
    void Run();
};

void Batch::AddOne(LibraryFileOutcome& outcome) {
    const std::optional<std::string> sha256 = FileSha256(outcome.path);
    if (!sha256) {
        outcome.message = "the file cannot be read";
        return;
    }
    {
        std::lock_guard lock(mutex);
        const std::optional<bool> stored = library.Contains(*sha256, limitSha256);
        if (!stored) {
            outcome.message = library.ErrorText();
            return;
        }
        if (*stored) {
            outcome.result = LibraryFileOutcome::kAlreadyStored;
            return;
        }
    }
    MessageCollector ui;
    CVamor800Doc doc(settings, ui, options);
    doc.SetLimitFileOverride(limitFile);
    if (!doc.OpenFile(outcome.path)) {
        outcome.message = ui.Joined();
        return;
    }
    const MeasurementRecord record = MeasurementRecord::Of(doc, verdictOptions);
    std::lock_guard lock(mutex);
    switch (library.Add(record)) {
        case MeasurementLibrary::AddResult::kAdded:
            outcome.result = LibraryFileOutcome::kAdded;
            break;
        case MeasurementLibrary::AddResult::kAlreadyStored:
            outcome.result = LibraryFileOutcome::kAlreadyStored;
            break;
        case MeasurementLibrary::AddResult::kFailed: outcome.message = library.ErrorText(); break;
    }
}

void Batch::Run() {
    for (size_t i = next++; i < files.size(); i = next++) {
        AddOne(outcomes[i]);
        std::lock_guard lock(mutex);
        ++done;
        if (progress) progress(done, files.size());
    }
}

}  // namespace

std::vector<std::string> MeasurementFilesIn(const std::vector<std::string>& paths,
                                            std::vector<std::string>& missing) {
    std::vector<std::string> files;
    for (const std::string& path : paths) {
        std::error_code error;
        if (fs::is_directory(path, error)) {
            std::vector<std::string> found;
            for (fs::recursive_directory_iterator it(path, error), end; !error && it != end;
                 it.increment(error)) {
                if (it->is_regular_file(error) && IsMeasurementFile(it->path()))
                    found.push_back(it->path().string());
            }
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else if (fs::is_regular_file(path, error)) {
            files.push_back(path);
        } else {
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
    const std::string limitSha256 = FileSha256(limitFile).value_or("");
    Batch batch(library, settings, options, files, limitFile, limitSha256, progress);
    for (const std::string& file : files)
        batch.outcomes.push_back(
            {fs::absolute(file).lexically_normal().string(), LibraryFileOutcome::kFailed, {}});
    if (limitSha256.empty()) {
        for (LibraryFileOutcome& outcome : batch.outcomes)
            outcome.message = "the limit file " + limitFile + " cannot be read";
        return batch.outcomes;
    }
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
