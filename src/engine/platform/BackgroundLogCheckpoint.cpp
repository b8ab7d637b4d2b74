// SPDX-License-Identifier: MIT
#include "engine/platform/BackgroundLogCheckpoint.hpp"

#include "engine/platform/BrowserStorage.hpp"

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine {

namespace {

using Database = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

// At quit the game waits this long at most for another program to let the log be copied.
constexpr int kFoldWaitMilliseconds = 1000;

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

// Marks the time this thread may hold the store's write lock, for the game to tell it from another
// program's.
class LockTurn final {
public:
    explicit LockTurn(std::atomic<unsigned>& turns) : _turns(turns) { ++_turns; }
    ~LockTurn() { ++_turns; }
    LockTurn(const LockTurn&) = delete;
    LockTurn& operator=(const LockTurn&) = delete;

private:
    std::atomic<unsigned>& _turns;
};

}  // namespace

BackgroundLogCheckpoint::BackgroundLogCheckpoint(std::filesystem::path store, const WorkerMode mode)
    : _store(std::move(store)), _worker([this] { Serve(); }, mode) {}

bool BackgroundLogCheckpoint::Fold() {
    _foldAsked = true;
    _worker.Request();
    _worker.Wait();
    return _foldedAll;
}

void BackgroundLogCheckpoint::Serve() {
    const bool fold = _foldAsked.exchange(false);
    // A store that is not there, or keeps no log, has nothing left in a log.
    bool copiedAll = true;
    const Database holder = OpenExisting(_store);
    const Database worker = OpenExisting(_store);
    if (holder && worker) {
        if (fold) {
            // The game is closing and writes nothing more; only another program is waited for.
            sqlite3_busy_timeout(worker.get(), kFoldWaitMilliseconds);
        }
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
        int logged = -1;
        int copied = -1;
        int code = SQLITE_OK;
        {
            // A full checkpoint takes the write lock while it copies.
            const std::optional<LockTurn> turn = fold ? std::optional<LockTurn>(std::in_place, _lockTurns) : std::nullopt;
            // Passive during play: copies what no reader still needs and never waits; the writes are
            // committed in the log already, so a checkpoint that does less is only a later one. Full
            // at close: it waits for another program's reads and writes, so that the main file alone
            // holds everything the player did.
            code = sqlite3_wal_checkpoint_v2(worker.get(), nullptr,
                                             fold ? SQLITE_CHECKPOINT_FULL : SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
        }
        const bool hasLog = code != SQLITE_OK || logged >= 0;
        copiedAll = !hasLog || (code == SQLITE_OK && copied == logged);
        // Started over only when everything is copied, and only if the game is not writing this
        // very moment (it is never waited for); the next request tries again otherwise.
        if (holding && hasLog && copiedAll) {
            const LockTurn turn(_lockTurns);
            if (Run(worker.get(), "BEGIN IMMEDIATE")) {
                Run(holder.get(), "COMMIT");
                // What this commit logs is only the header page as the main file has it now, so the
                // log may be lost without any entry of the store going with it.
                RewriteHeader(worker.get());
                Run(worker.get(), "COMMIT");
            } else {
                Run(holder.get(), "COMMIT");
            }
        } else if (holding) {
            Run(holder.get(), "COMMIT");
        }
    }
    if (fold) {
        _foldedAll = copiedAll;
    }
    BrowserStorage::Keep(_store);
}

}  // namespace engine
