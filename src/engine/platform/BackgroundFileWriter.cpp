/*
 * Queues file contents by path and writes them in batches, on a worker thread or inside the Write
 * call itself. Write fills the map under the mutex; WriteWaiting takes the whole map, drops the
 * lock while it touches the disk, then publishes the failures and wakes Flush. A failed write is
 * not retried; its reason stays in the list until TakeFailures collects it.
 */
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
    if (file.has_parent_path()) {
        // An error here is not reported by itself: a folder that is still missing makes the open
        // below fail, and that is reported.
        std::filesystem::create_directories(file.parent_path(), error);
    }
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << contents;
        out.flush();
        if (!out) {
            return "cannot write " + temporary.string();
        }
    }
    // The stream is closed by now, so the rename puts a fully written file in place.
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return "cannot replace " + file.string();
    }
    return {};
}

}  // namespace

BackgroundFileWriter::BackgroundFileWriter(const WorkerMode mode) : _mode(mode) {
    if (_mode == WorkerMode::Thread) {
        _thread = std::thread([this] { Work(); });
    }
}

BackgroundFileWriter::~BackgroundFileWriter() {
    if (!_thread.joinable()) {
        return;  // inline: nothing is ever left waiting
    }
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    _thread.join();
}

void BackgroundFileWriter::Write(const std::filesystem::path& file, std::string contents) {
    std::unique_lock lock(_mutex);
    _waiting[file] = std::move(contents);
    if (_mode == WorkerMode::Inline) {
        WriteWaiting(lock);
        return;
    }
    lock.unlock();
    _wake.notify_all();
}

void BackgroundFileWriter::Flush() {
    std::unique_lock lock(_mutex);
    // An empty map is not enough: a batch already taken from it may still be on its way to the
    // disk.
    _idle.wait(lock, [this] { return _waiting.empty() && !_busy; });
}

std::vector<std::string> BackgroundFileWriter::TakeFailures() {
    const std::lock_guard lock(_mutex);
    return std::exchange(_failures, {});
}

void BackgroundFileWriter::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stopping || !_waiting.empty(); });
        // Tested instead of _stopping, so a stop request that finds files waiting still writes
        // them first.
        if (_waiting.empty()) {
            break;  // stopping with nothing left to write
        }
        WriteWaiting(lock);
    }
}

void BackgroundFileWriter::WriteWaiting(std::unique_lock<std::mutex>& lock) {
    // Writes that arrive while this batch is being made land in the emptied map and go out in the
    // next round.
    auto batch = std::move(_waiting);
    _waiting.clear();
    _busy = true;
    lock.unlock();
    std::vector<std::string> failures;
    for (const auto& [file, contents] : batch) {
        if (std::string reason = WriteReplacing(file, contents); !reason.empty()) {
            failures.push_back(std::move(reason));
        } else {
            BrowserStorage::Keep(file);
        }
    }
    lock.lock();
    _busy = false;
    _failures.insert(_failures.end(), failures.begin(), failures.end());
    _idle.notify_all();
}

}  // namespace engine
