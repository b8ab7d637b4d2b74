// SPDX-License-Identifier: MIT
#pragma once

#include "engine/core/ContentError.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/TypeName.hpp"
#include "engine/scene/AssetRegistry.hpp"
#include "engine/scene/GameObject.hpp"

#include <array>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

// Reads one component's settings from its template. An absent key leaves the component's own
// default; a key of the wrong type, a path that names no object, an unknown asset or a key that
// no component field reads stops the content check with the file and field named.
class SettingsReader {
public:
    using ObjectFinder = std::function<GameObject*(std::string_view path)>;

    // The file and location texts are only named in errors; they must outlive the reader.
    SettingsReader(const JsonDocument& settings, std::string_view file, std::string_view location,
                   ObjectFinder findObject, const AssetRegistry& assets);

    bool Has(std::string_view key) const;

    void Read(std::string_view key, bool& value);
    void Read(std::string_view key, int& value);
    void Read(std::string_view key, float& value);
    void Read(std::string_view key, std::string& value);
    void Read(std::string_view key, Vector3& value);
    void Read(std::string_view key, Quaternion& value);
    // A colour: [r, g, b] or [r, g, b, a], each from 0 to 1.
    void ReadColor(std::string_view key, Vector4& value);

    // Objects of the same template (or scene) by path: "" is the root, "Skin/Fire" a descendant.
    void Read(std::string_view key, Ref<GameObject>& value);
    void Read(std::string_view key, Ref<Transform>& value);
    template <class T>
    void ReadComponent(std::string_view key, Ref<T>& value) {
        Ref<GameObject> object;
        Read(key, object);
        if (!object) {
            return;
        }
        T* component = object->GetComponent<T>();
        if (!component) {
            Fail(key, "a path to an object with a " + ShortTypeName(typeid(T)) + " component");
        }
        value = Ref<T>(component);
    }

    template <class T>
    void ReadAsset(std::string_view key, std::shared_ptr<const T>& value) {
        const JsonDocument* raw = Take(key);
        if (!raw) {
            return;
        }
        if (!raw->is_string()) {
            Fail(key, "the name of an asset");
        }
        auto asset = _assets.Find<T>(raw->get<std::string>());
        if (!asset) {
            Fail(key, "the name of a known asset, not \"" + raw->get<std::string>() + "\"");
        }
        value = std::move(asset);
    }

    // An enumeration by name or by number.
    template <class E>
    void ReadEnum(std::string_view key, E& value, std::initializer_list<std::pair<std::string_view, E>> names) {
        const JsonDocument* raw = Take(key);
        if (!raw) {
            return;
        }
        std::string expected = "one of";
        for (const auto& [name, candidate] : names) {
            if ((raw->is_string() && raw->get<std::string>() == name) ||
                (raw->is_number_integer() && raw->get<long long>() == static_cast<long long>(candidate))) {
                value = candidate;
                return;
            }
            expected += " \"" + std::string(name) + "\"";
        }
        Fail(key, expected);
    }

    // Every key must have been read by the component: a typo must not pass silently.
    void CheckAllRead() const;

    [[noreturn]] void Fail(std::string_view key, const std::string& expectation) const;
    // Sizes, speeds and distances read from a template: a negative or non-finite one would turn a
    // motion round or never end it, so the content check stops at it.
    void RequireNotNegative(std::string_view key, float value) const;

private:
    const JsonDocument* Take(std::string_view key);

    const JsonDocument& _settings;
    std::string_view _file;
    std::string_view _location;
    ObjectFinder _findObject;
    const AssetRegistry& _assets;
    bool WasRead(const JsonDocument* value) const noexcept;

    // The values taken so far; a component reads a handful, and a spawn reads thousands of
    // components, so a short list kept in the reader itself beats a set of copied keys or a list
    // on the heap. A component with more settings than fit goes on in `_moreRead`.
    static constexpr std::size_t kInlineRead = 16;
    std::array<const JsonDocument*, kInlineRead> _read{};
    std::size_t _readCount = 0;
    std::vector<const JsonDocument*> _moreRead;
};

}  // namespace engine
