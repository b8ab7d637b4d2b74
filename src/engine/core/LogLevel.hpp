// SPDX-License-Identifier: MIT
#pragma once

namespace engine {

// How serious a log line is; listeners and captures receive it with each line.
enum class LogLevel { Debug, Info, Warning, Error };

}  // namespace engine
