// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/IDisposable.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/Services.hpp"
#include "framework/BaseDisposable.hpp"

#include <fmt/format.h>

#include <concepts>
#include <memory>
#include <string>

namespace Tamber::Profile {

// Base of a presenter that keeps one named profile as JSON text in the preference store: load it
// into a fresh record, let the presenter take the values over, and write them back when asked.
// `T` converts to and from JSON (to_json/from_json) and is disposed after every use.
template <class T>
requires std::derived_from<T, engine::IDisposable> && std::default_initializable<T>
class ProfilePmBase : public Framework::BaseDisposable {
public:
    // Loads the profile; the presenter or its owner calls it once after construction.
    void Init() { LoadProfile(); }

protected:
    virtual std::string ProfileName() const = 0;
    virtual void OnLoaded() = 0;
    virtual void ParseProfile(T& profile) = 0;
    virtual void OverwriteProfile(T& profile) = 0;

    void SaveProfile() {
        auto profile = std::make_unique<T>();
        try {
            OverwriteProfile(*profile);
            const engine::JsonDocument json = *profile;
            auto& store = *engine::Services::Current().preferences;
            store.SetString(ProfileName(), engine::Json::ToText(json));
            store.Save();
        } catch (...) {
            profile->Dispose();
            throw;
        }
        profile->Dispose();
    }

private:
    void LoadProfile() {
        auto& store = *engine::Services::Current().preferences;
        const std::string name = ProfileName();
        const std::string text = store.GetString(name);
        if (auto profile = Parse(text, name, store)) {
            try {
                ParseProfile(*profile);
            } catch (...) {
                profile->Dispose();
                throw;
            }
            profile->Dispose();
        }
        OnLoaded();
    }

    // No record for an absent, empty or null entry. Text that is not a profile is kept aside under
    // "<name>.corrupt" with one error line, and the presenter keeps its defaults.
    static std::unique_ptr<T> Parse(const std::string& text, const std::string& name, engine::IPreferenceStore& store) {
        if (text.empty()) {
            return nullptr;
        }
        std::unique_ptr<T> profile;
        try {
            const engine::JsonDocument json = engine::Json::Parse(text);
            if (json.is_null()) {
                return nullptr;  // a stored null is a first run too; no record was made for it
            }
            profile = std::make_unique<T>();
            json.get_to(*profile);
            return profile;
        } catch (const std::exception& error) {
            if (profile) {
                profile->Dispose();
            }
            engine::Log::Error(
                fmt::format("The stored profile \"{}\" is unreadable ({}); it is kept as \"{}.corrupt\" "
                            "and the profile starts fresh.",
                            name, error.what(), name));
            store.SetString(name + ".corrupt", text);
            return nullptr;
        }
    }
};

}  // namespace Tamber::Profile
