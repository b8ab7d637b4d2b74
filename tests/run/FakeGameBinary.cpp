// SPDX-License-Identifier: MIT
#include "run/FakeGameBinary.hpp"

#include <string>

namespace Pellworth::test {

// Writes a shell script that walks its arguments, keeps the word after --trace in TRACE and then
// runs the given body, with core dumps switched off so that a body that kills itself leaves no
// core file.
FakeGameBinary::FakeGameBinary(std::string_view body) {
    engine::test::TempFolder::WriteFile(path(), "#!/bin/sh\n"
                                                "ulimit -c 0\n"
                                                "while [ $# -gt 0 ]; do\n"
                                                "  if [ \"$1\" = --trace ]; then TRACE=$2; fi\n"
                                                "  shift\n"
                                                "done\n" +
                                                    std::string(body) + "\n");
    // A freshly written file normally has no execute permission, and without it the script could
    // not be started as a program.
    std::filesystem::permissions(path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                             std::filesystem::perms::group_exec);
}

}  // namespace Pellworth::test
