// SPDX-License-Identifier: MIT
#include "engine/platform/PreferenceStore.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/BrowserStorage.hpp"

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sqlite3.h>

#include <array>
#include <cctype>
#include <chrono>
#include <ctime>
#include <map>
#include <optional>
#include <span>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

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

// Another program may hold the file for a moment (a backup, a look with a database tool); a save
// that waits that long is better than a save that is lost.
constexpr int kBusyWaitMilliseconds = 5000;

[[noreturn]] void Fail(sqlite3* database, const std::string& location, const std::string_view action, const int code) {
    const std::string reason = database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(code);
    if (IsUnreadableFileCode(code)) {
        throw UnreadableFileError(fmt::format("Preference file '{}': cannot {}: {}", location, action, reason), reason);
    }
    if ((code & 0xff) == SQLITE_READONLY) {
        // The file, its folder or its log is read-only: nothing the game does can fix that, so
        // the message is about the file as a whole.
        throw PreferenceStoreError(fmt::format("Preference file '{}' cannot be written: {}", location, reason));
    }
    throw PreferenceStoreError(fmt::format("Preference file '{}': cannot {}: {}", location, action, reason));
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

// About 4 MB of log at the default page size; a progress save writes one or two pages.
constexpr int kLogPagesBeforeCheckpoint = 1000;

int RequestCheckpointWhenLong(void* checkpoint, sqlite3*, const char*, const int pages) {
    if (pages >= kLogPagesBeforeCheckpoint) {
        static_cast<BackgroundLogCheckpoint*>(checkpoint)->Request();
    }
    return SQLITE_OK;
}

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

// The check lists one problem a line, under a heading per database; the first tells enough for a
// one-line warning.
std::string FirstProblem(const std::string& verdict) {
    std::istringstream lines(verdict);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && !line.starts_with("***")) {
            return line;
        }
    }
    return verdict;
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
// The log and its index, moved without the main file when only they are damaged.
constexpr std::array<std::string_view, 2> kLogSuffixes{"-wal", "-shm"};

// Moves the file's companions named to names ending in ".corrupt-<UTC time>", never over an
// existing file, and returns that ending.
std::string MoveAside(const std::filesystem::path& file, const std::span<const std::string_view> companions) {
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

    for (const auto companion : companions) {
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
    return suffix;
}

// Runs a statement to its end, handing each row to `row`; returns the code it stopped with.
template <typename RowReader>
int EachRow(sqlite3* database, const std::string_view sql, RowReader row) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(database, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    if (code != SQLITE_OK) {
        return code;
    }
    while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
        row(statement.get());
    }
    return code;
}

// What makes a readable database not a store of ours, if anything: a store has the one table
// `prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)`, or nothing at all yet. Fails through `fail`
// when the schema cannot be read.
template <typename Failure>
std::optional<std::string> SchemaProblem(sqlite3* database, Failure fail) {
    std::optional<std::string> prefsType;
    std::vector<std::string> others;
    int code = EachRow(database, R"(SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite\_%' ESCAPE '\')",
                       [&](sqlite3_stmt* row) {
                           const auto name = ColumnText(row, 1);
                           if (name == "prefs") {
                               prefsType = ColumnText(row, 0);
                           } else if (ColumnText(row, 0) != "index" && ColumnText(row, 0) != "trigger") {
                               others.push_back(name);
                           }
                       });
    if (code != SQLITE_DONE) {
        fail("read its schema", code);
    }
    if (!prefsType) {
        if (others.empty()) {
            return std::nullopt;  // a fresh store
        }
        return fmt::format("not a preference store: no table 'prefs' but {}", fmt::join(others, ", "));
    }
    if (*prefsType != "table") {
        return fmt::format("not a preference store: 'prefs' is a {}, not a table", *prefsType);
    }
    std::vector<std::string> columns;
    code = EachRow(database, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* row) {
        columns.push_back(fmt::format("{} {}{}{}", ColumnText(row, 1), ColumnText(row, 2),
                                      sqlite3_column_int(row, 3) != 0 ? " NOT NULL" : "",
                                      sqlite3_column_int(row, 5) != 0 ? " PRIMARY KEY" : ""));
    });
    if (code != SQLITE_DONE) {
        fail("read its schema", code);
    }
    if (columns != std::vector<std::string>{"key TEXT PRIMARY KEY", "value TEXT NOT NULL"}) {
        return fmt::format(
            "not a preference store: table 'prefs' has columns ({}), not (key TEXT PRIMARY KEY, "
            "value TEXT NOT NULL)",
            fmt::join(columns, ", "));
    }
    return std::nullopt;
}

// A log longer than its header holds commits, so the next one appends without waiting.
bool HasLoggedCommits(const std::filesystem::path& store) {
    std::error_code error;
    const auto size = std::filesystem::file_size(store.string() + "-wal", error);
    return !error && size > 32;
}

using Rows = std::map<std::string, std::string>;

// Every entry of a damaged store that can still be read: from the front of the table until the
// first damaged page, then from the back until the last one.
Rows ReadableRows(sqlite3* database) {
    Rows rows;
    bool isTable = false;
    EachRow(database, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'",
            [&](sqlite3_stmt*) { isTable = true; });
    if (!isTable) {
        return rows;  // another program's table or view is no progress of the player's
    }
    const auto keep = [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_NULL && sqlite3_column_type(row, 1) != SQLITE_NULL) {
            rows.emplace(ColumnText(row, 0), ColumnText(row, 1));
        }
    };
    if (EachRow(database, "SELECT key, value FROM prefs ORDER BY rowid", keep) != SQLITE_DONE) {
        EachRow(database, "SELECT key, value FROM prefs ORDER BY rowid DESC", keep);
    }
    return rows;
}

using RawDatabase = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

// The main file alone, read as it is on disk: no log, no locks, nothing written.
RawDatabase OpenMainFileAlone(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += fmt::format("%{:02X}", c);
        }
    }
    uri += "?immutable=1";
    sqlite3* raw = nullptr;
    sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    return RawDatabase(raw, sqlite3_close_v2);
}

// Whether the main file without its log is a whole store of ours, every entry readable.
bool MainFileAloneIsSound(const std::filesystem::path& file) {
    const auto database = OpenMainFileAlone(file);
    if (sqlite3_errcode(database.get()) != SQLITE_OK) {
        return false;
    }
    bool ok = false;
    if (EachRow(database.get(), "PRAGMA integrity_check",
                [&](sqlite3_stmt* row) { ok = ColumnText(row, 0) == "ok"; }) != SQLITE_DONE ||
        !ok) {
        return false;
    }
    try {
        if (SchemaProblem(database.get(), [](std::string_view, int) { throw std::runtime_error("unreadable"); })) {
            return false;
        }
    } catch (const std::runtime_error&) {
        return false;
    }
    bool isTable = false;
    EachRow(database.get(), "SELECT 1 FROM sqlite_master WHERE name = 'prefs'", [&](sqlite3_stmt*) { isTable = true; });
    return !isTable || EachRow(database.get(), "SELECT key, value FROM prefs", [](sqlite3_stmt*) {}) == SQLITE_DONE;
}

void RemoveWithCompanions(const std::filesystem::path& file) {
    for (const auto companion : kCompanionSuffixes) {
        std::error_code ignored;
        std::filesystem::remove(file.string() + std::string(companion), ignored);
    }
}

// What can still be read of a damaged store: through a copy of the main file and its log, whose
// index SQLite then rebuilds and so drops the log's damaged frames; else from the main file alone.
Rows SalvageRows(const std::filesystem::path& file) {
    Rows rows;
    const std::filesystem::path scratch(file.string() + ".salvage");
    RemoveWithCompanions(scratch);
    std::error_code error;
    std::filesystem::copy_file(file, scratch, error);
    const std::filesystem::path log(file.string() + "-wal");
    const bool hasLog = Exists(log);
    if (!error && hasLog) {
        std::filesystem::copy_file(log, scratch.string() + "-wal", error);
    }
    if (!error) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(scratch.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        const RawDatabase copy(raw, sqlite3_close_v2);
        if (sqlite3_errcode(copy.get()) == SQLITE_OK) {
            sqlite3_db_config(copy.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            rows = ReadableRows(copy.get());
        }
    }
    RemoveWithCompanions(scratch);
    if (rows.empty() && hasLog) {
        const auto mainAlone = OpenMainFileAlone(file);
        if (sqlite3_errcode(mainAlone.get()) == SQLITE_OK) {
            rows = ReadableRows(mainAlone.get());
        }
    }
    return rows;
}

}  // namespace

void PreferenceStore::DatabaseCloser::operator()(sqlite3* database) const { sqlite3_close_v2(database); }

void PreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::filesystem::path& file) {
    return std::make_unique<PreferenceStore>(Key{}, file.string(), true);
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    return std::make_unique<PreferenceStore>(Key{}, ":memory:", false);
}

PreferenceStore::PreferenceStore(Key, std::string location, const bool isFile)
    : _location(std::move(location)),
      _isFile(isFile),
      _kept(_location, [this](const std::span<const PendingStoreWrites::Write> writes,
                              const std::chrono::milliseconds wait) { return TryWrite(writes, wait); }) {
    if (_isFile) {
        _logSync = std::make_unique<BackgroundFileSync>(_location + "-wal");
#if !defined(__EMSCRIPTEN__)
        // A browser build holds the file with one exclusive connection, so it checkpoints on that.
        _checkpoint = std::make_unique<BackgroundLogCheckpoint>(_location);
#endif
    }
    try {
        _connection = Connect();
    } catch (const UnreadableFileError& failure) {
        if (!_isFile) {
            throw;
        }
        Replace(failure.reason(), true);
    }
    if (_checkpoint && !HasLoggedCommits(_location)) {
        // A log that holds nothing yet is started by whoever commits first, and that one waits for
        // the disk: better the background thread than the game's first save.
        _checkpoint->Request();
    }
}

PreferenceStore::~PreferenceStore() {
    // The game waits for kept writes at quit; a store dropped without that makes one last try.
    try {
        SaveKeptWrites(std::chrono::milliseconds(0));
    } catch (const PreferenceStoreError& error) {
        Log::Warning(error.what());
    }
    if (_connection.database) {
        // The checkpoint worker the hook asks goes before the connection does.
        sqlite3_wal_hook(_connection.database.get(), nullptr, nullptr);
    }
    // The log is kept between runs, but what the player did must not depend on it once the game is
    // closed: a log damaged while the game is away would take it along. The copy waits for the disk,
    // so the worker makes it, and this thread only waits for it.
    if (_checkpoint && _connection.database && !_checkpoint->Fold()) {
        Log::Warning(fmt::format("Preference file '{}': another program kept the log from being copied into the "
                                 "main file at quit; the last saves stay in '{}-wal' and are read at the next start",
                                 _location, _location));
    }
}

PreferenceStore::Connection PreferenceStore::Connect() const {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(_location.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Connection connection;
    connection.database.reset(raw);
    sqlite3* const database = connection.database.get();
    if (code != SQLITE_OK) {
        const char* reason = database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(code);
        throw PreferenceStoreError(fmt::format("Preference file '{}': cannot open it: {}", _location, reason));
    }
    // Closing normally checkpoints and deletes the -wal file. Until the file has proved readable,
    // a failed attempt must leave it and its companions untouched for moving aside.
    sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(database, kBusyWaitMilliseconds);
    // SQLite quietly opens a file it may not write read-only; a game on such a store would play
    // and lose every save, so it stops here instead.
    if (sqlite3_db_readonly(database, "main") == 1) {
        throw PreferenceStoreError(
            fmt::format("Preference file '{}' cannot be written: {}", _location, sqlite3_errstr(SQLITE_READONLY)));
    }

    const auto prepare = [&](const std::string_view sql) {
        sqlite3_stmt* statement = nullptr;
        const int prepared = sqlite3_prepare_v3(database, sql.data(), static_cast<int>(sql.size()),
                                                SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        Statement owned(statement);
        if (prepared != SQLITE_OK) {
            Fail(database, _location, fmt::format("prepare \"{}\"", sql), prepared);
        }
        return owned;
    };
    const auto execute = [&](const std::string_view sql) {
        const auto statement = prepare(sql);
        const int stepped = sqlite3_step(statement.get());
        if (stepped != SQLITE_DONE && stepped != SQLITE_ROW) {
            Fail(database, _location, fmt::format("run \"{}\"", sql), stepped);
        }
    };

    bool walMode = false;
    if (_isFile) {
#if defined(__EMSCRIPTEN__)
        // A browser keeps the files but not a mapping of them: the log's shared index would come
        // back stale on the next visit and hide the last commits. The one connection keeps the
        // index in its own memory instead, and rebuilds it from the log when it opens.
        execute("PRAGMA locking_mode=EXCLUSIVE");
#endif
        // The first statement reads the file, so this is where a file that is not a database shows.
        // A readable header says nothing about the pages behind it. The store is small, so reading
        // all of it now costs little and finds damage before the game has built anything on it.
        {
            const auto check = prepare("PRAGMA quick_check");
            const StatementUse checking(check.get());
            const int checked = sqlite3_step(check.get());
            if (checked != SQLITE_ROW) {
                Fail(database, _location, "check it", checked);
            }
            if (const auto verdict = ColumnText(check.get(), 0); verdict != "ok") {
                const auto reason = fmt::format("{} ({})", sqlite3_errstr(SQLITE_CORRUPT), FirstProblem(verdict));
                throw UnreadableFileError(fmt::format("Preference file '{}': {}", _location, reason), reason);
            }
        }  // the check's read ends here: the journal cannot change inside it
        // Another program's database, or a table of another shape, would stop every start at the
        // first statement below; it is moved aside like any other file the game cannot use.
        const auto fail = [&](const std::string_view action, const int failed) {
            Fail(database, _location, action, failed);
        };
        if (const auto problem = SchemaProblem(database, fail)) {
            throw UnreadableFileError(fmt::format("Preference file '{}': {}", _location, *problem), *problem);
        }
        // Only once the file has proved to be a sound store of ours: switching the journal writes
        // to the file.
        const auto journal = prepare("PRAGMA journal_mode=WAL");
        const StatementUse use(journal.get());
        const int stepped = sqlite3_step(journal.get());
        if (stepped != SQLITE_ROW) {
            Fail(database, _location, "set its journal mode", stepped);
        }
        const auto mode = ColumnText(journal.get(), 0);
        walMode = mode == "wal";
        if (!walMode) {
            // Still safe with a rollback journal and full sync, only slower; not worth refusing to start.
            Log::Warning(
                fmt::format("Preference file '{}' stays in {} journal mode: WAL is not available", _location, mode));
        }
    }
    // In WAL mode a commit is in the log when SetString returns, so it survives the game being
    // killed at any moment without waiting for the disk; a power cut may lose the last writes. A
    // file that stays in a rollback journal waits for the disk on every commit instead.
    execute(walMode ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
    execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    // Taking the write lock once waits out another program's write at start, and if that never
    // ends, the start stops with it rather than the game's first save.
    execute("BEGIN IMMEDIATE");
    execute("COMMIT");

    connection.get = prepare("SELECT value FROM prefs WHERE key = ?1");
    connection.set =
        prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    connection.erase = prepare("DELETE FROM prefs WHERE key = ?1");
    if (walMode && _checkpoint) {
        // A checkpoint, and the commit that starts the copied log over, wait for the disk; the
        // game's connection makes neither. Its own hook replaces the automatic checkpoint and only
        // asks the background thread for one once the log has grown long.
        sqlite3_wal_autocheckpoint(database, 0);
        sqlite3_wal_hook(database, &RequestCheckpointWhenLong, _checkpoint.get());
        // Closing keeps the log as it is: a close that copied it would wait for the disk, and the
        // next start's first save would have to start a deleted log over (and wait) again.
        int persist = 1;
        sqlite3_file_control(database, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    } else {
        sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    return connection;
}

PreferenceStore::Connection& PreferenceStore::Connected() const {
    // A repair that failed halfway (the damaged file could not be moved, say) left no connection;
    // the next call tries again rather than touching a closed one.
    if (!_connection.database) {
        _connection = Connect();
    }
    return _connection;
}

void PreferenceStore::Replace(const std::string& reason, const bool atStart) const {
    if (_checkpoint) {
        // Its connection must not hold the damaged file, nor fold anything into it, while it moves.
        _checkpoint->Wait();
    }
    if (_connection.database) {
        // The damaged file's log stays as it is, for rescue: a checkpoint would write it into the
        // damaged pages and delete it.
        sqlite3_db_config(_connection.database.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    {
        // Statements are finalized before the database closes, and the file is closed before it moves.
        const Connection closing = std::move(_connection);
    }
    const std::filesystem::path file(_location);
    const bool hasLog = Exists(file.string() + "-wal") || Exists(file.string() + "-shm");
    if (hasLog && MainFileAloneIsSound(file)) {
        // The damage is in the log, and the main file holds everything up to the last level's end.
        const auto suffix = MoveAside(file, kLogSuffixes);
        Log::Warning(
            fmt::format("The preference file '{}' {} unreadable ({}); moved its log to '{}-wal{}' and {} the "
                        "main file as it was last checkpointed",
                        _location, atStart ? "was" : "became", reason, _location, suffix,
                        atStart ? "started with" : "went on with"));
        _connection = Connect();
        return;
    }

    const auto salvaged = SalvageRows(file);
    const auto aside = _location + MoveAside(file, kCompanionSuffixes);
    _connection = Connect();
    if (!salvaged.empty()) {
        sqlite3* const database = _connection.database.get();
        if (const int code = sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); code != SQLITE_OK) {
            Fail(database, _location, "begin putting back the entries that could be read", code);
        }
        for (const auto& [key, value] : salvaged) {
            const StatementUse use(_connection.set.get());
            int code = BindText(use.get(), 1, key);
            if (code == SQLITE_OK) {
                code = BindText(use.get(), 2, value);
            }
            if (code == SQLITE_OK) {
                code = sqlite3_step(use.get());
            }
            if (code != SQLITE_DONE) {
                sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
                Fail(database, _location, fmt::format("put back key '{}'", key), code);
            }
        }
        if (const int code = sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr); code != SQLITE_OK) {
            Fail(database, _location, "put back the entries that could be read", code);
        }
    }
    const auto kept = salvaged.empty() ? std::string("fresh preferences")
                                       : fmt::format("fresh preferences holding the {} {} that could still be read",
                                                     salvaged.size(), salvaged.size() == 1 ? "entry" : "entries");
    Log::Warning(fmt::format("The preference file '{}' {} unreadable ({}); moved it to '{}' and {} {}", _location,
                             atStart ? "was" : "became", reason, aside, atStart ? "started with" : "went on with",
                             kept));
}

template <typename Operation>
auto PreferenceStore::Repairing(Operation operation) const {
    try {
        return operation(Connected());
    } catch (const UnreadableFileError& failure) {
        if (!_isFile) {
            throw;
        }
        Replace(failure.reason(), false);
    }
    // Once more on the fresh store. The game writes its whole record on every save, so the next
    // save puts back everything the player has.
    return operation(Connected());
}

std::string PreferenceStore::GetString(const std::string_view key) const {
    if (const auto* kept = _kept.Find(key)) {
        return kept->value_or(std::string());
    }
    return Repairing([&](const Connection& connection) -> std::string {
        const StatementUse use(connection.get.get());
        if (const int code = BindText(use.get(), 1, key); code != SQLITE_OK) {
            Fail(connection.database.get(), _location, fmt::format("read key '{}'", key), code);
        }
        const int code = sqlite3_step(use.get());
        if (code == SQLITE_ROW) {
            return ColumnText(use.get(), 0);
        }
        if (code != SQLITE_DONE) {
            Fail(connection.database.get(), _location, fmt::format("read key '{}'", key), code);
        }
        return {};
    });
}

void PreferenceStore::SetString(const std::string_view key, const std::string_view value) { _kept.Set(key, value); }

void PreferenceStore::SetStrings(const std::span<const Entry> entries) { _kept.SetAll(entries); }

PendingStoreWrites::Outcome PreferenceStore::TryWrite(const std::span<const PendingStoreWrites::Write> writes,
                                                      const std::chrono::milliseconds wait) {
    using Outcome = PendingStoreWrites::Outcome;
    const auto outcome = Repairing([&](const Connection& connection) {
        sqlite3* const database = connection.database.get();
        // Read before trying: the checkpoint thread's turn with the lock may end before the lock is
        // found taken.
        const unsigned turnsBefore = _checkpoint ? _checkpoint->lockTurns() : 0u;
        const auto lockedBy = [&] {
            const unsigned turnsAfter = _checkpoint ? _checkpoint->lockTurns() : 0u;
            const bool ours = _checkpoint && (turnsBefore % 2 == 1 || turnsAfter != turnsBefore);
            return ours ? Outcome::kLockedByTheGame : Outcome::kLockedByAnotherProgram;
        };
        // The frame must not wait for another program's lock; only quitting does, and not for long.
        sqlite3_busy_timeout(database, static_cast<int>(wait.count()));
        const auto busy = [](const int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; };
        // Undoes whatever of the commit was written when it stops half way: none of it lands.
        struct Transaction {
            sqlite3* database;
            bool open = false;
            ~Transaction() {
                if (open) {
                    sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
                }
            }
        } transaction{database};
        const auto finish = [&](const int code) {
            sqlite3_busy_timeout(database, kBusyWaitMilliseconds);
            return code;
        };
        // Immediate: the write lock is taken here or not at all, never half way through the entries.
        if (const int code = finish(sqlite3_exec(database, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
            code != SQLITE_OK) {
            if (busy(code)) {
                return lockedBy();
            }
            Fail(database, _location, "begin a write", code);
        }
        transaction.open = true;
        for (const auto& [key, value] : writes) {
            const StatementUse use(value ? connection.set.get() : connection.erase.get());
            int code = BindText(use.get(), 1, key);
            if (code == SQLITE_OK && value) {
                code = BindText(use.get(), 2, *value);
            }
            if (code == SQLITE_OK) {
                code = sqlite3_step(use.get());
            }
            if (code != SQLITE_DONE) {
                Fail(database, _location, fmt::format("{} key '{}'", value ? "write" : "delete", key), code);
            }
        }
        if (const int code = sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr); code != SQLITE_OK) {
            if (busy(code)) {
                return lockedBy();
            }
            Fail(database, _location, "commit a write", code);
        }
        transaction.open = false;
        return Outcome::kLanded;
    });
    if (outcome == Outcome::kLanded) {
        if (_logSync) {
            _logSync->Request();
        }
        if (_checkpointWhenLanded && _checkpoint) {
            // A level's end asked for a checkpoint while its save was still kept; it is due now.
            _checkpointWhenLanded = false;
            _checkpoint->Request();
        }
    }
    return outcome;
}

bool PreferenceStore::HasKey(const std::string_view key) const {
    if (const auto* kept = _kept.Find(key)) {
        return kept->has_value();
    }
    return Repairing([&](const Connection& connection) {
        const StatementUse use(connection.get.get());
        if (const int code = BindText(use.get(), 1, key); code != SQLITE_OK) {
            Fail(connection.database.get(), _location, fmt::format("read key '{}'", key), code);
        }
        const int code = sqlite3_step(use.get());
        if (code != SQLITE_ROW && code != SQLITE_DONE) {
            Fail(connection.database.get(), _location, fmt::format("read key '{}'", key), code);
        }
        return code == SQLITE_ROW;
    });
}

void PreferenceStore::DeleteKey(const std::string_view key) { _kept.Erase(key); }

void PreferenceStore::RetryKeptWrites() { _kept.Retry(); }

bool PreferenceStore::SaveKeptWrites(const std::chrono::milliseconds wait) {
    if (_checkpoint && !_kept.empty()) {
        // The game's own background work is let finish first, so its lock never costs the last save.
        _checkpoint->Wait();
    }
    return _kept.Drain(wait);
}

void PreferenceStore::Save() {
    if (!_isFile) {
        return;
    }
    if (_checkpoint) {
        // The same checkpoint as a level's end, on its thread, so this one never starts the log over.
        _checkpoint->Request();
        _checkpoint->Wait();
        return;
    }
    Repairing([&](const Connection& connection) {
        // Passive: never waits for readers, and the data is already committed anyway.
        const int code =
            sqlite3_wal_checkpoint_v2(connection.database.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (code != SQLITE_OK && code != SQLITE_BUSY) {
            Fail(connection.database.get(), _location, "checkpoint it", code);
        }
    });
    // The log may start over from here, so the file must be kept with what the checkpoint moved.
    BrowserStorage::Keep(_location);
}

void PreferenceStore::Checkpoint() {
    if (_checkpoint) {
        _checkpointWhenLanded = !_kept.empty();
        _checkpoint->Request();
    } else {
        Save();
    }
}

void PreferenceStore::WaitForCheckpoints() const {
    if (_checkpoint) {
        _checkpoint->Wait();
    }
}

}  // namespace engine
