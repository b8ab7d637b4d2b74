#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace engine {

// Asks the disk to keep a file off the caller's thread: after each Request the file's written data
// is flushed (fdatasync) soon, without the caller waiting. What was written before a flush began is
// kept through a power cut once it ends; a file that does not exist yet is skipped. The last
// request is served before the object is destroyed.
class BackgroundFileSync final {
public:
    explicit BackgroundFileSync(std::filesystem::path file);
    ~BackgroundFileSync();
    BackgroundFileSync(const BackgroundFileSync&) = delete;
    BackgroundFileSync& operator=(const BackgroundFileSync&) = delete;

    void Request();
    // Blocks until every request made so far has been served (for tests).
    void Wait();
    // How many flushes have ended, for tests.
    int flushes() const;

private:
    void Work();

    const std::filesystem::path _file;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _served;
    bool _requested = false;
    bool _busy = false;
    bool _stopping = false;
    int _flushes = 0;
    std::thread _thread;  // last: it starts once everything it reads exists
};

}  // namespace engine
