#include "engine/platform/BackgroundLogCheckpoint.hpp"

#include "engine/platform/BrowserStorage.hpp"

#include <sqlite3.h>

#include <memory>
#include <string>

namespace engine {

namespace {

using Database = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

// Opened each time: the store may be moved aside and replaced between requests, and a connection
// kept open would go on with the old file. Never created: a missing store is not this worker's to
// make. Null when the store cannot be opened.
Database OpenExisting(const std::filesystem::path& store) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(store.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Database database(raw, sqlite3_close_v2);
    if (code != SQLITE_OK) {
        return Database(nullptr, sqlite3_close_v2);
    }
    // The game's connection stays open, so closing this one must not touch the log either.
    sqlite3_db_config(database.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return database;
}

bool Run(sqlite3* database, const char* sql) {
    return sqlite3_exec(database, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Writes the header page as it was: the smallest write there is, and no entry of the store changes.
void RewriteHeader(sqlite3* database) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(database, "PRAGMA user_version", -1, &raw, nullptr) != SQLITE_OK) {
        return;
    }
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    if (sqlite3_step(statement.get()) == SQLITE_ROW) {
        const auto sql = "PRAGMA user_version=" + std::to_string(sqlite3_column_int(statement.get(), 0));
        sqlite3_reset(statement.get());
        Run(database, sql.c_str());
    }
}

void CheckpointLog(const std::filesystem::path& store) {
    const Database holder = OpenExisting(store);
    const Database worker = OpenExisting(store);
    if (holder && worker) {
        // The commit that starts a fully copied log over writes its header and waits for the disk.
        // That must be this thread's commit, never the game's: a read held here from before the
        // copy until this thread holds the write lock keeps the game's commits from starting it over.
        const bool holding = Run(holder.get(), "BEGIN") && Run(holder.get(), "SELECT count(*) FROM sqlite_master");
        // A connection learns that the file keeps a log only when it first reads it; until then a
        // checkpoint finds no log and quietly does nothing.
        Run(worker.get(), "PRAGMA schema_version");
        // The log this thread starts over is cut back to this size at its first commit, so a long
        // session does not leave a large file behind.
        Run(worker.get(), "PRAGMA journal_size_limit=1048576");
        // Passive: copies what no reader still needs and never waits; the writes are committed in
        // the log already, so a checkpoint that does less is only a later one.
        int logged = -1;
        int copied = -1;
        const int code = sqlite3_wal_checkpoint_v2(worker.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
        // Started over only when everything is copied, and only if the game is not writing this
        // very moment (it is never waited for); the next request tries again otherwise.
        const bool rewind = holding && code == SQLITE_OK && copied == logged;
        if (rewind && Run(worker.get(), "BEGIN IMMEDIATE")) {
            Run(holder.get(), "COMMIT");
            RewriteHeader(worker.get());
            Run(worker.get(), "COMMIT");
        } else if (holding) {
            Run(holder.get(), "COMMIT");
        }
    }
    BrowserStorage::Keep(store);
}

}  // namespace

BackgroundLogCheckpoint::BackgroundLogCheckpoint(std::filesystem::path store, const WorkerMode mode)
    : _worker([store = std::move(store)] { CheckpointLog(store); }, mode) {}

}  // namespace engine
