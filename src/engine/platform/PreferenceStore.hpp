#pragma once

#include "engine/platform/IPreferenceStore.hpp"

#include <filesystem>
#include <memory>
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

// The game's saved preferences in an SQLite file. Every SetString is committed before it returns,
// so progress survives a crash or a killed process at any moment.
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

public:
    // A file that is not a database is moved aside (with one warning) and replaced by a fresh
    // store: a player is better off starting over than not starting, and the old file is kept
    // for rescue. Other failures throw PreferenceStoreError.
    static std::unique_ptr<PreferenceStore> Open(const std::filesystem::path& file);
    static std::unique_ptr<PreferenceStore> OpenInMemory();

    // Only Open and OpenInMemory can make the key.
    PreferenceStore(Key, Database database, std::string location, bool isFile);
    ~PreferenceStore() override;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    std::string GetString(std::string_view key) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    // Moves committed writes from the WAL into the main file; they are durable without it.
    void Save() override;

private:
    static std::unique_ptr<PreferenceStore> Connect(const std::string& location, bool isFile);
    Statement Prepare(std::string_view sql) const;
    void Execute(std::string_view sql) const;
    [[noreturn]] void Fail(std::string_view action, int code) const;

    Database _database;
    std::string _location;
    bool _isFile;
    // While true, a file that turns out not to be a database is recoverable by moving it aside.
    bool _opening = true;
    // Declared after the database so they are finalized before it closes.
    Statement _get;
    Statement _set;
    Statement _delete;
};

}  // namespace engine
