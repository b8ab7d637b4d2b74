#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes to the saved preferences that another program's lock on the file kept from landing. The
// latest value of each key is kept (none for a deleted key) and tried again at each later write and
// each frame without waiting for the lock, so the game plays on as if the write had landed; only
// at quit is the lock waited for, and then for a bounded time. One warning when writes start to
// wait, not one per attempt.
class PendingStoreWrites final {
public:
    // Lands one write, waiting at most `wait` for the lock; false when the lock was still held.
    // Any other failure throws, as the write would have without the queue.
    using Writer =
        std::function<bool(std::string_view key, const std::optional<std::string>& value, std::chrono::milliseconds wait)>;

    PendingStoreWrites(std::string location, Writer writer);

    // The write is tried at once without waiting; if the lock is held it is kept for later.
    void Set(std::string_view key, std::string_view value);
    void Erase(std::string_view key);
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
    void Keep(std::string_view key, std::optional<std::string> value);
    // Lands waiting writes in key order until the lock is found held.
    void Land(std::chrono::steady_clock::time_point deadline);
    std::vector<std::string> WaitingKeys() const;

    std::string _location;
    Writer _writer;
    std::map<std::string, std::optional<std::string>, std::less<>> _waiting;
    bool _warned = false;
};

}  // namespace engine
