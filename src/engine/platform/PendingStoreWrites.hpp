// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Writes to the saved preferences that another program's lock on the file kept from landing. The
// latest value of each key is kept (none for a deleted key) and tried again at each later write and
// each frame without waiting for the lock, so the game plays on as if the write had landed; only
// at quit is the lock waited for, and then for a bounded time. Whatever waits lands as one commit,
// so entries written together in one batch are never saved apart. One warning when writes start
// to wait for another program, not one per attempt, and none for the game's own short locks.
class PendingStoreWrites final {
public:
    // A key's new value, or none to delete it.
    using Write = std::pair<std::string, std::optional<std::string>>;
    // How an attempt ended. The game's own background work holds the lock for a moment now and
    // then; that is no news to the player, another program's lock is.
    enum class Outcome { kLanded, kLockedByTheGame, kLockedByAnotherProgram };
    // Lands the writes in one commit, all or none, waiting at most `wait` for the lock, and says
    // whose lock stopped it if it was still held. Any other failure throws, as the write would
    // have without the queue.
    using Writer = std::function<Outcome(std::span<const Write> writes, std::chrono::milliseconds wait)>;

    PendingStoreWrites(std::string location, Writer writer);

    // The write is tried at once without waiting; if the lock is held it is kept for later.
    void Set(std::string_view key, std::string_view value);
    void Erase(std::string_view key);
    // The values are tried at once in one commit; if the lock is held they are kept together.
    void SetAll(std::span<const std::pair<std::string_view, std::string_view>> entries);
    // A key with a write still waiting: its latest value, or none when it was deleted. Null when
    // nothing waits for the key, so the file has its value.
    const std::optional<std::string>* Find(std::string_view key) const;
    bool empty() const { return _waiting.empty(); }

    // Tries what is waiting again, without waiting for the lock.
    void Retry();
    // For quitting: waits at most `wait` in all for the lock to land what is waiting. What still
    // could not be written is named in one warning and dropped. True when everything landed.
    bool Drain(std::chrono::milliseconds wait);

private:
    using Waiting = std::map<std::string, std::optional<std::string>, std::less<>>;
    void Keep(std::string_view key, std::optional<std::string> value);
    // Tries what waits; when that fails other than for the lock, what waited before comes back.
    void TryOrTakeBack(Waiting before);
    // Lands everything waiting in one commit, unless the lock is found held.
    Outcome Land(std::chrono::steady_clock::time_point deadline);
    std::vector<std::string> WaitingKeys() const;

    std::string _location;
    Writer _writer;
    Waiting _waiting;
    bool _warned = false;
};

}  // namespace engine
