// SPDX-License-Identifier: MIT
#include "engine/platform/BackgroundFileWriter.hpp"

#include "engine/platform/BrowserStorage.hpp"

#include <fstream>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Returns the reason it failed, or an empty text.
std::string WriteReplacing(const std::filesystem::path& file, const std::string& contents) {
    std::error_code error;
    // A bare file name has no parent folder to make. A failure here is not returned: opening the
    // temporary file then fails and is reported instead.
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), error);
    }
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        // The stream lives only in this block, so it is closed before the rename. The flush makes
        // a failed write show while the old file is still untouched.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << contents;
        out.flush();
        if (!out) {
            return "cannot write " + temporary.string();
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return "cannot replace " + file.string();
    }
    return {};
}

}  // namespace

void BackgroundFileWriter::Write(const std::filesystem::path& file, std::string contents) {
    bool first = false;
    {
        const std::lock_guard lock(_mutex);
        // Read before the insertion, under the same lock. Writes of a, b and a again before the
        // worker begins post once, and a keeps its last contents.
        first = _waiting.empty();
        _waiting[file] = std::move(contents);
    }
    // A write already posted takes whatever waits when it begins, so only the first one posts.
    if (first) {
        // Posted after the lock is released: inline, WriteWaiting runs inside this call and takes
        // the same mutex.
        _worker.Post([this] { WriteWaiting(); });
    }
}

std::vector<std::string> BackgroundFileWriter::TakeFailures() {
    const std::lock_guard lock(_mutex);
    return std::exchange(_failures, {});
}

void BackgroundFileWriter::WriteWaiting() {
    std::map<std::filesystem::path, std::string> batch;
    {
        const std::lock_guard lock(_mutex);
        // Emptying the map makes the next Write post again; the disk work below runs without the
        // lock.
        batch = std::exchange(_waiting, {});
    }
    std::vector<std::string> failures;
    for (const auto& [file, contents] : batch) {
        if (std::string reason = WriteReplacing(file, contents); !reason.empty()) {
            failures.push_back(std::move(reason));
        } else {
            BrowserStorage::Keep(file);
        }
    }
    const std::lock_guard lock(_mutex);
    _failures.insert(_failures.end(), failures.begin(), failures.end());
}

}  // namespace engine
