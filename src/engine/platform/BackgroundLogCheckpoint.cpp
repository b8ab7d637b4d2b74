#include "engine/platform/BackgroundLogCheckpoint.hpp"

#include "engine/platform/BrowserStorage.hpp"

#include <sqlite3.h>

namespace engine {

namespace {

void CheckpointLog(const std::filesystem::path& store) {
    // Opened each time: the store may be moved aside and replaced between requests, and a
    // connection kept open would go on with the old file. Never created: a missing store is
    // not this worker's to make.
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(store.c_str(), &database, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        // The game's connection stays open, so closing this one must not touch the log either.
        sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // A connection learns that the file keeps a log only when it first reads it; until then
        // a checkpoint finds no log and quietly does nothing.
        sqlite3_exec(database, "PRAGMA schema_version", nullptr, nullptr, nullptr);
        // Passive: copies what no reader still needs and never waits; the writes are committed
        // in the log already, so a checkpoint that does less is only a later one.
        sqlite3_wal_checkpoint_v2(database, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    sqlite3_close_v2(database);
    BrowserStorage::Keep(store);
}

}  // namespace

BackgroundLogCheckpoint::BackgroundLogCheckpoint(std::filesystem::path store, const WorkerMode mode)
    : _store(std::move(store)), _mode(mode) {
    if (_mode == WorkerMode::Thread) {
        _thread = std::thread([this] { Work(); });
    }
}

BackgroundLogCheckpoint::~BackgroundLogCheckpoint() {
    if (!_thread.joinable()) {
        return;  // inline: every request was served when it was made
    }
    {
        const std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _thread.join();
}

void BackgroundLogCheckpoint::Request() {
    std::unique_lock lock(_mutex);
    _requested = true;
    if (_mode == WorkerMode::Inline) {
        Serve(lock);
        return;
    }
    lock.unlock();
    _wake.notify_one();
}

void BackgroundLogCheckpoint::Wait() {
    std::unique_lock lock(_mutex);
    _served.wait(lock, [this] { return !_requested && !_busy; });
}

int BackgroundLogCheckpoint::checkpoints() const {
    const std::lock_guard lock(_mutex);
    return _checkpoints;
}

void BackgroundLogCheckpoint::Work() {
    std::unique_lock lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _requested || _stopping; });
        if (!_requested) {
            return;
        }
        Serve(lock);
    }
}

void BackgroundLogCheckpoint::Serve(std::unique_lock<std::mutex>& lock) {
    // Requests made while a checkpoint runs are served by the next one, so a burst costs two.
    _requested = false;
    _busy = true;
    lock.unlock();
    CheckpointLog(_store);
    lock.lock();
    _busy = false;
    ++_checkpoints;
    _served.notify_all();
}

}  // namespace engine
