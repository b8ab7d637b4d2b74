// SPDX-License-Identifier: MIT
#include "engine/platform/JsonLinesFile.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/BrowserStorage.hpp"

#include <fstream>

namespace engine {

// Appends a batch of lines in one open, flush and check, and logs only the first failure of an
// unbroken run.
bool JsonLinesFile::Append(const std::vector<std::string>& lines) {
    if (lines.empty()) {
        return true;
    }
    std::ofstream out(_file, std::ios::binary | std::ios::app);
    if (out) {
        for (const std::string& line : lines) {
            out << line << '\n';
        }
        // Flushed before the check below; text still in the buffer could otherwise fail only at
        // close, after true was returned.
        out.flush();
    }
    if (!out) {
        if (!_failing) {
            Log::Warning("Cannot write " + _file.string() + "; its events are lost");
        }
        _failing = true;
        return false;
    }
    _failing = false;
    BrowserStorage::Keep(_file);
    return true;
}

}  // namespace engine
