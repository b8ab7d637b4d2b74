// SPDX-License-Identifier: MIT
#include "engine/platform/ErrorBox.hpp"

#include "engine/core/Log.hpp"

#include <SDL.h>
#include <fmt/format.h>

namespace engine {

// Shows an SDL error box that belongs to no window; if SDL fails, its reason is logged and the
// caller gets false.
bool ErrorBox::Show(const std::string& title, const std::string& text) {
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) != 0) {
        Log::Info(fmt::format("No message box ({}).", SDL_GetError()));
        return false;
    }
    return true;
}

}  // namespace engine
