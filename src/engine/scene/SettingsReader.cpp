// SPDX-License-Identifier: MIT
#include "engine/scene/SettingsReader.hpp"

#include "engine/scene/Template.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Finite also once it is a float: a double past a float's range would read as an infinity.
bool IsFiniteNumber(const JsonDocument& value) {
    // The size is compared as a double, before any narrowing: 1e39 is an ordinary double but lies
    // above the float maximum of about 3.4e38, so it is refused.
    return value.is_number() && std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
}

// `out` needs room for `maximum` floats. A shorter list leaves the remaining slots as the caller
// set them, and a bad entry leaves the earlier ones already written, so callers pass a local array
// and copy it on success only.
bool ReadFloats(const JsonDocument& value, std::size_t minimum, std::size_t maximum, float* out) {
    if (!value.is_array() || value.size() < minimum || value.size() > maximum) {
        return false;
    }
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!IsFiniteNumber(value[i])) {
            return false;
        }
        out[i] = value[i].get<float>();
    }
    return true;
}

}  // namespace

// The settings and the asset registry are held by reference, so they too must outlive the reader.
SettingsReader::SettingsReader(const JsonDocument& settings, std::string_view file, std::string_view location,
                               ObjectFinder findObject, const AssetRegistry& assets)
    : _settings(settings), _file(file), _location(location), _findObject(std::move(findObject)), _assets(assets) {
    // The type has already picked the component, so no component reads it again; without this mark
    // CheckAllRead would report it as an unknown field.
    if (_settings.is_object()) {
        if (const auto type = _settings.find("type"); type != _settings.end()) {
            _read[_readCount++] = &*type;
        }
    }
}

// Values are told apart by address, not content, so two settings that both hold 0 stay distinct.
// Slots from `_readCount` on are unused and stay out of the search.
bool SettingsReader::WasRead(const JsonDocument* value) const noexcept {
    const auto taken = _read.begin() + static_cast<std::ptrdiff_t>(_readCount);
    return std::find(_read.begin(), taken, value) != taken ||
           std::find(_moreRead.begin(), _moreRead.end(), value) != _moreRead.end();
}

// Asking does not mark the key as read: a key that is only asked about still fails CheckAllRead.
bool SettingsReader::Has(std::string_view key) const { return _settings.contains(key); }

// Null means the key is absent, which the readers take as "keep the default". A present key is
// marked before its type is checked.
const JsonDocument* SettingsReader::Take(std::string_view key) {
    const auto found = _settings.find(key);
    if (found == _settings.end()) {
        return nullptr;
    }
    // Reading a key twice takes one slot. With the type in the first of the 16, fifteen more
    // settings fit before the vector is used.
    if (!WasRead(&*found)) {
        if (_readCount < kInlineRead) {
            _read[_readCount++] = &*found;
        } else {
            _moreRead.push_back(&*found);
        }
    }
    return &*found;
}

// A JSON null is not the same as an absent key: it is present, is no boolean and so fails.
void SettingsReader::Read(std::string_view key, bool& value) {
    if (const JsonDocument* raw = Take(key)) {
        if (!raw->is_boolean()) {
            Fail(key, "true or false");
        }
        value = raw->get<bool>();
    }
}

void SettingsReader::Read(std::string_view key, int& value) {
    if (const JsonDocument* raw = Take(key)) {
        // Empty when the value does not convert to a 32-bit integer. Fail never returns, so the
        // dereference below is reached with a number only.
        const std::optional<std::int32_t> number = Json::AsInt32(*raw);
        if (!number) {
            Fail(key, "a whole number");
        }
        value = *number;
    }
}

void SettingsReader::Read(std::string_view key, float& value) {
    if (const JsonDocument* raw = Take(key)) {
        if (!IsFiniteNumber(*raw)) {
            Fail(key, "a number");
        }
        value = raw->get<float>();
    }
}

void SettingsReader::Read(std::string_view key, std::string& value) {
    if (const JsonDocument* raw = Take(key)) {
        if (!raw->is_string()) {
            Fail(key, "a text");
        }
        value = raw->get<std::string>();
    }
}

void SettingsReader::Read(std::string_view key, Vector3& value) {
    if (const JsonDocument* raw = Take(key)) {
        float xyz[3] = {};
        if (!ReadFloats(*raw, 3, 3, xyz)) {
            Fail(key, "a vector [x, y, z]");
        }
        value = {xyz[0], xyz[1], xyz[2]};
    }
}

void SettingsReader::Read(std::string_view key, Quaternion& value) {
    if (const JsonDocument* raw = Take(key)) {
        float xyzw[4] = {};
        if (!ReadFloats(*raw, 4, 4, xyzw)) {
            Fail(key, "a rotation [x, y, z, w]");
        }
        // The file lists w last while the constructor takes it first: [0, 0, 0, 1] becomes (1, 0,
        // 0, 0), the identity.
        const Quaternion rotation(xyzw[3], xyzw[0], xyzw[1], xyzw[2]);
        // Written as a negated "within tolerance" so that a length that is not a number fails as
        // well. [0, 0, 0, 2] already fails the bound on each part.
        if (!std::all_of(std::begin(xyzw), std::end(xyzw), [](float v) { return std::abs(v) <= 1.0f; }) ||
            !(std::abs(glm::length(rotation) - 1.0f) <= Template::kRotationLengthTolerance)) {
            Fail(key, fmt::format("a unit rotation [x, y, z, w]: each from -1 to 1, of length 1 (within {})",
                                  Template::kRotationLengthTolerance));
        }
        value = glm::normalize(rotation);
    }
}

void SettingsReader::ReadColor(std::string_view key, Vector4& value) {
    if (const JsonDocument* raw = Take(key)) {
        // Alpha starts opaque and stays so when three channels are given: [1, 0.5, 0] reads as (1,
        // 0.5, 0, 1).
        float rgba[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        if (!ReadFloats(*raw, 3, 4, rgba)) {
            Fail(key, "a colour [r, g, b] or [r, g, b, a]");
        }
        for (const float channel : rgba) {
            if (channel < 0.0f || channel > 1.0f) {
                Fail(key, "colour channels from 0 to 1");
            }
        }
        value = {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
}

void SettingsReader::Read(std::string_view key, Ref<GameObject>& value) {
    const JsonDocument* raw = Take(key);
    if (!raw) {
        return;
    }
    // Null clears the reference on purpose, an absent key leaves it alone, and an empty text is a
    // path like any other.
    if (raw->is_null()) {
        value = nullptr;
        return;
    }
    if (!raw->is_string()) {
        Fail(key, "a path to an object, such as \"Skin/Fire\"");
    }
    // TemplateBuilder applies settings once the whole tree exists, so a path may name an object
    // listed after this one.
    GameObject* found = _findObject(raw->get<std::string>());
    if (!found) {
        Fail(key, "a path to an existing object, not \"" + raw->get<std::string>() + "\"");
    }
    value = Ref<GameObject>(found);
}

void SettingsReader::Read(std::string_view key, Ref<Transform>& value) {
    Ref<GameObject> object;
    Read(key, object);
    if (GameObject* found = object.get()) {
        value = Ref<Transform>(&found->transform());
    }
}

// Call it after the component has done all its reading. It compares the addresses Take stored, so
// the settings must not change in between.
void SettingsReader::CheckAllRead() const {
    for (const auto& item : _settings.items()) {
        if (!WasRead(&item.value())) {
            throw ContentError(std::string(_file), std::string(_location) + "." + item.key(),
                               "a setting this component has (unknown field)");
        }
    }
}

// Joins location and key: "components[0]" and "speed" are reported as "components[0].speed".
void SettingsReader::Fail(std::string_view key, const std::string& expectation) const {
    throw ContentError(std::string(_file), std::string(_location) + "." + std::string(key), "expected " + expectation);
}

void SettingsReader::RequireNotNegative(std::string_view key, float value) const {
    // The negated comparison catches a value that is not a number, the second test catches
    // infinity; 0 itself passes.
    if (!(value >= 0.0f) || !std::isfinite(value)) {
        Fail(key, "a number of 0 or more");
    }
}

}  // namespace engine
