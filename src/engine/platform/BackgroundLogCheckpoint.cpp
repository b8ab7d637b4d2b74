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
    : _worker([store = std::move(store)] { CheckpointLog(store); }, mode) {}

}  // namespace engine
