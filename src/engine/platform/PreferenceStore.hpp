// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/IPreferenceStore.hpp"
#include "engine/platform/BackgroundFileSync.hpp"
#include "engine/platform/BackgroundLogCheckpoint.hpp"
#include "engine/platform/PendingStoreWrites.hpp"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PreferenceStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The game's saved preferences in an SQLite file. Every SetString is committed to the write-ahead
// log before it returns, so progress survives a crash or a killed process at any moment without
// the main thread waiting for the disk; the log is flushed to the disk off that thread right
// after, so a power cut loses at most the last write. Nothing on the game's thread waits for the
// disk: the log is copied into the main file and started over only by a background thread (at a
// level's end, once the log grows long, and in full at close, which waits for it), and it is kept
// between runs rather than made again.
// A write that finds the file locked by another program never waits for it: it is kept, read back
// as written, and saved once the lock is released (see PendingStoreWrites).
class PreferenceStore final : public IPreferenceStore {
    struct Key {
        explicit Key() = default;
    };
    struct DatabaseCloser {
        void operator()(sqlite3* database) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
    // One open connection and the statements prepared on it, which only it can run.
    struct Connection {
        Database database;
        // Declared after the database so they are finalized before it closes.
        Statement get;
        Statement set;
        Statement erase;
    };

public:
    // A file that is damaged, not a database or not a store of ours, found so at start or at any
    // call later, is moved aside (with one warning) and the call is made on what is kept of it: the
    // main file as it was before its log was damaged if that is sound, else a fresh store holding
    // every entry that could still be read. A player is better off starting over than not playing,
    // and the old files are kept for rescue.
    // A store that cannot be written throws PreferenceStoreError at Open, as do other failures
    // at any time.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);
    static std::unique_ptr<PreferenceStore> OpenInMemory();

    // Only Open and OpenInMemory can make the key.
    PreferenceStore(Key, std::string location, bool isFile);
    ~PreferenceStore() override;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    std::string GetString(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;
    // One transaction: a fault or a kill at any moment leaves all of the entries or none.
    void SetStrings(std::span<const Entry> entries) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    // Moves committed writes from the WAL into the main file; they are durable without it.
    void Save() override;
    // Moves committed writes into the main file off the game's thread, never waiting for it.
    void Checkpoint() override;
    // Blocks until every checkpoint asked for so far has ended (for tests).
    void WaitForCheckpoints() const;

    // Tries the writes kept from a locked file again, without waiting; the game calls it each frame.
    void RetryKeptWrites();
    bool HasKeptWrites() const { return !_kept.empty(); }
    // For quitting: waits at most `wait` for the kept writes to land, and warns once naming what
    // could not be saved. True when nothing was lost.
    bool SaveKeptWrites(std::chrono::milliseconds wait);

private:
    Connection Connect() const;
    Connection& Connected() const;
    void Replace(const std::string& reason, bool atStart) const;
    template <typename Operation>
    auto Repairing(Operation operation) const;
    // Writes (or, with no value, deletes) the keys in one transaction, waiting at most `wait` for
    // a lock; when the lock was still held nothing was written, and the outcome says whose it was.
    PendingStoreWrites::Outcome TryWrite(std::span<const PendingStoreWrites::Write> writes,
                                         std::chrono::milliseconds wait);

    std::string _location;
    bool _isFile;
    // Mutable because a read, too, may find the file damaged and carry on with a fresh one.
    mutable Connection _connection;
    PendingStoreWrites _kept;
    // A checkpoint was asked for while writes were kept; it is asked again once they land.
    bool _checkpointWhenLanded = false;
    // Folds the log into the main file at a level's end; serves its last request before the
    // connection closes.
    std::unique_ptr<BackgroundLogCheckpoint> _checkpoint;
    // Flushes the log after each write off the game's thread, so a power cut loses at most the
    // write in flight. Last: it serves its final request before the connection closes.
    std::unique_ptr<BackgroundFileSync> _logSync;
};

}  // namespace engine
