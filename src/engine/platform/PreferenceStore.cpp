#include "engine/platform/PreferenceStore.hpp"

#include "engine/platform/Log.hpp"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <ctime>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// Opening found bytes SQLite cannot read as a store at all (not a database, or damaged from the
// start); Open recovers from this one by moving the file aside.
class UnreadableFileError final : public PreferenceStoreError {
public:
    UnreadableFileError(const std::string& message, std::string reason)
        : PreferenceStoreError(message), _reason(std::move(reason)) {}

    const std::string& reason() const { return _reason; }

private:
    std::string _reason;
};

bool IsUnreadableFileCode(const int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Resets the statement when a call is done with it: a SELECT left stepping would keep a read
// transaction open and stop checkpoints, and the bound text only lives as long as the call.
class StatementUse final {
public:
    explicit StatementUse(sqlite3_stmt* statement) : _statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    sqlite3_stmt* get() const { return _statement; }

private:
    sqlite3_stmt* _statement;
};

int BindText(sqlite3_stmt* statement, const int index, const std::string_view text) {
    // An empty view may have no data pointer, which SQLite would bind as NULL rather than "".
    const char* data = text.data() != nullptr ? text.data() : "";
    // No destructor (SQLITE_STATIC): the text outlives the statement's use, which StatementUse
    // ends before the call returns.
    return sqlite3_bind_text64(statement, index, data, static_cast<sqlite3_uint64>(text.size()), nullptr, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* statement, const int column) {
    const auto* text = sqlite3_column_text(statement, column);
    const auto bytes = sqlite3_column_bytes(statement, column);
    if (text == nullptr) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes));
}

std::string UtcStamp() {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    return fmt::format("{:%Y%m%dT%H%M%SZ}", fmt::gmtime(now));
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// The store and the files SQLite keeps next to it; they belong together, so they move together.
constexpr std::array<std::string_view, 4> kCompanionSuffixes{"", "-wal", "-shm", "-journal"};

// Moves the file and its companions to names ending in ".corrupt-<UTC time>", never over an
// existing file, and returns the file's new name.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    const auto stamp = UtcStamp();
    const auto target = [&file](const std::string_view companion, const std::string& suffix) {
        return std::filesystem::path(file.string() + std::string(companion) + suffix);
    };
    const auto taken = [&](const std::string& suffix) {
        for (const auto companion : kCompanionSuffixes) {
            if (Exists(target(companion, suffix))) {
                return true;
            }
        }
        return false;
    };

    auto suffix = ".corrupt-" + stamp;
    for (int attempt = 2; taken(suffix); ++attempt) {
        suffix = fmt::format(".corrupt-{}-{}", stamp, attempt);
    }

    for (const auto companion : kCompanionSuffixes) {
        const std::filesystem::path source(file.string() + std::string(companion));
        if (!Exists(source)) {
            continue;
        }
        std::error_code error;
        std::filesystem::rename(source, target(companion, suffix), error);
        if (error) {
            throw PreferenceStoreError(fmt::format("Cannot move the unreadable preference file '{}' aside to '{}': {}",
                                                   source.string(), target(companion, suffix).string(),
                                                   error.message()));
        }
    }
    return target("", suffix);
}

}  // namespace

void PreferenceStore::DatabaseCloser::operator()(sqlite3* database) const { sqlite3_close_v2(database); }

void PreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file) {
    try {
        return Connect(file.string(), true);
    } catch (const UnreadableFileError& failure) {
        // The failed connection is closed by now, so the file can be moved.
        const auto aside = MoveAside(file);
        Log::Warning(
            fmt::format("The preference file '{}' was unreadable ({}); moved it to '{}' and started with "
                        "fresh preferences",
                        file.string(), failure.reason(), aside.string()));
    }
    return Connect(file.string(), true);
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() { return Connect(":memory:", false); }

std::unique_ptr<PreferenceStore> PreferenceStore::Connect(const std::string& location, const bool isFile) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(location.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database database(raw);
    if (code != SQLITE_OK) {
        const char* reason = database ? sqlite3_errmsg(database.get()) : sqlite3_errstr(code);
        throw PreferenceStoreError(fmt::format("Preference file '{}': cannot open it: {}", location, reason));
    }
    // Closing normally checkpoints and deletes the -wal file. Until the file has proved readable,
    // a failed attempt must leave it and its companions untouched for moving aside.
    sqlite3_db_config(database.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return std::make_unique<PreferenceStore>(Key{}, std::move(database), location, isFile);
}

PreferenceStore::PreferenceStore(Key, Database database, std::string location, const bool isFile)
    : _database(std::move(database)), _location(std::move(location)), _isFile(isFile) {
    if (_isFile) {
        // The first statement reads the file, so this is where a file that is not a database shows.
        const auto journal = Prepare("PRAGMA journal_mode=WAL");
        const StatementUse use(journal.get());
        const int code = sqlite3_step(journal.get());
        if (code != SQLITE_ROW) {
            Fail("set its journal mode", code);
        }
        if (const auto mode = ColumnText(journal.get(), 0); mode != "wal") {
            // Still safe with a rollback journal and full sync, only slower; not worth refusing to start.
            Log::Warning(
                fmt::format("Preference file '{}' stays in {} journal mode: WAL is not available", _location, mode));
        }
    }
    // A commit is on disk when SetString returns, even if the machine loses power right after.
    Execute("PRAGMA synchronous=FULL");
    Execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    _get = Prepare("SELECT value FROM prefs WHERE key = ?1");
    _set =
        Prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    _delete = Prepare("DELETE FROM prefs WHERE key = ?1");
    sqlite3_db_config(_database.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    _opening = false;
}

PreferenceStore::~PreferenceStore() = default;

std::string PreferenceStore::GetString(const std::string_view key) const {
    const StatementUse use(_get.get());
    if (const int code = BindText(use.get(), 1, key); code != SQLITE_OK) {
        Fail(fmt::format("read key '{}'", key), code);
    }
    const int code = sqlite3_step(use.get());
    if (code == SQLITE_ROW) {
        return ColumnText(use.get(), 0);
    }
    if (code != SQLITE_DONE) {
        Fail(fmt::format("read key '{}'", key), code);
    }
    return {};
}

void PreferenceStore::SetString(const std::string_view key, const std::string_view value) {
    const StatementUse use(_set.get());
    int code = BindText(use.get(), 1, key);
    if (code == SQLITE_OK) {
        code = BindText(use.get(), 2, value);
    }
    if (code == SQLITE_OK) {
        code = sqlite3_step(use.get());
    }
    if (code != SQLITE_DONE) {
        Fail(fmt::format("write key '{}'", key), code);
    }
}

bool PreferenceStore::HasKey(const std::string_view key) const {
    const StatementUse use(_get.get());
    if (const int code = BindText(use.get(), 1, key); code != SQLITE_OK) {
        Fail(fmt::format("read key '{}'", key), code);
    }
    const int code = sqlite3_step(use.get());
    if (code != SQLITE_ROW && code != SQLITE_DONE) {
        Fail(fmt::format("read key '{}'", key), code);
    }
    return code == SQLITE_ROW;
}

void PreferenceStore::DeleteKey(const std::string_view key) {
    const StatementUse use(_delete.get());
    int code = BindText(use.get(), 1, key);
    if (code == SQLITE_OK) {
        code = sqlite3_step(use.get());
    }
    if (code != SQLITE_DONE) {
        Fail(fmt::format("delete key '{}'", key), code);
    }
}

void PreferenceStore::Save() {
    if (!_isFile) {
        return;
    }
    // Passive: never waits for readers, and the data is already committed anyway.
    const int code = sqlite3_wal_checkpoint_v2(_database.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (code != SQLITE_OK && code != SQLITE_BUSY) {
        Fail("checkpoint it", code);
    }
}

PreferenceStore::Statement PreferenceStore::Prepare(const std::string_view sql) const {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v3(_database.get(), sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Statement statement(raw);
    if (code != SQLITE_OK) {
        Fail(fmt::format("prepare \"{}\"", sql), code);
    }
    return statement;
}

void PreferenceStore::Execute(const std::string_view sql) const {
    const auto statement = Prepare(sql);
    const int code = sqlite3_step(statement.get());
    if (code != SQLITE_DONE && code != SQLITE_ROW) {
        Fail(fmt::format("run \"{}\"", sql), code);
    }
}

void PreferenceStore::Fail(const std::string_view action, const int code) const {
    const std::string reason = sqlite3_errmsg(_database.get());
    const auto message = fmt::format("Preference file '{}': cannot {}: {}", _location, action, reason);
    if (_opening && IsUnreadableFileCode(code)) {
        throw UnreadableFileError(message, reason);
    }
    throw PreferenceStoreError(message);
}

}  // namespace engine
