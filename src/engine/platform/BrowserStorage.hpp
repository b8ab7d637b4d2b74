#pragma once

namespace engine {

// The files of a browser's in-memory file system outlive the page only when the game asks the
// browser to keep them, so whoever finishes writing a file of the state folder says so here.
class BrowserStorage final {
public:
    // Asks the browser to keep the files written so far; nothing on a desktop, where files are
    // kept as written.
    static void Persist();
};

}  // namespace engine
