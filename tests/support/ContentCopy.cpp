// SPDX-License-Identifier: MIT
#include "support/ContentCopy.hpp"

#include <stdexcept>

namespace Pellworth::test {

// Copies the shipped content folder into a temporary folder and changes files only there, by paths
// relative to its root, so the shipped files stay as they are. An edit parses the file, hands the
// document to the caller and writes the result back, while writing and removing act on the file
// without parsing it.
ContentCopy::ContentCopy() {
    std::filesystem::copy(CONVOY_SOURCE_CONTENT_DIR, _folder.path(), std::filesystem::copy_options::recursive);
}

void ContentCopy::Edit(const std::string& relative, const std::function<void(engine::JsonDocument&)>& change) const {
    const std::filesystem::path file = _folder / relative;
    engine::JsonDocument json = engine::Json::Parse(engine::test::TempFolder::ReadFile(file));
    change(json);
    // Written only once the change has returned, so a change that throws leaves the file as it
    // was.
    engine::test::TempFolder::WriteFile(file, json.dump(2));
}

void ContentCopy::Write(const std::string& relative, std::string_view text) const {
    engine::test::TempFolder::WriteFile(_folder / relative, text);
}

void ContentCopy::Remove(const std::string& relative) const {
    // remove answers false for a path that does not exist. Without the throw, a misspelt name
    // would leave the copy whole and the test would check nothing.
    if (!std::filesystem::remove(_folder / relative)) {
        throw std::runtime_error("the content copy has no " + relative);
    }
}

}  // namespace Pellworth::test
