// SPDX-License-Identifier: MIT
#include "run/HeadlessScript.hpp"

#include "engine/core/Json.hpp"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace Pellworth {

namespace {

using engine::JsonDocument;

// A finger moving less than this a frame, or points this far out, would keep a run going for
// ever: float steps stop adding up to the distance left.
constexpr double kSmallestStrokeStep = 0.01;
// Inclusive limit for each coordinate on its own, for screen points as well as world ones. It is
// also the largest step a stroke may ask for.
constexpr double kFarthestPoint = 10000.0;

// Checks the values of one step and knows where that step stands, so every failure can name the
// file, the step's index and the field. ReadStep chooses what to check, and the methods here
// either return a converted value or raise ScriptError.
class StepReader {
public:
    // The file name is held by reference, so it must outlive the reader. Parse makes a fresh
    // reader for each step and drops it once the step is read.
    StepReader(const std::string& file, std::size_t index) : _file(file), _index(index) {}

    // It never returns, which lets ReadStep end a branch with it and go on to use a value it has
    // just tested. A bad wait in the third step reads "demo.json: steps[2].wait: expected a number
    // of frames".
    [[noreturn]] void Fail(std::string_view key, std::string_view expectation) const {
        throw ScriptError(fmt::format("{}: steps[{}].{}: expected {}", _file, _index, key, expectation));
    }

    engine::Vector2 Point(const JsonDocument& value, std::string_view key, std::string_view expectation) const {
        // The size is tested before the elements are touched, so a list of one or three numbers is
        // refused here rather than read out of range.
        if (!value.is_array() || value.size() != 2 || !IsNumber(value[0]) || !IsNumber(value[1])) {
            Fail(key, expectation);
        }
        // The comparison is made in double, before the values are narrowed to float.
        if (std::fabs(value[0].get<double>()) > kFarthestPoint || std::fabs(value[1].get<double>()) > kFarthestPoint) {
            Fail(key, fmt::format("{} within {} units of the origin", expectation, kFarthestPoint));
        }
        return {value[0].get<float>(), value[1].get<float>()};
    }

    engine::Vector2 World(const JsonDocument& value, std::string_view key) const {
        // Exactly one member is allowed, so a stray field beside world is reported rather than
        // ignored.
        if (!value.is_object() || !value.contains("world") || value.size() != 1) {
            Fail(key, "{\"world\": [x, z]}");
        }
        return Point(value["world"], key, "{\"world\": [x, z]} with two numbers");
    }

    int Count(const JsonDocument& value, std::string_view key, std::string_view expectation) const {
        // Zero is a valid count. Negative numbers and values that AsInt32 gives no result for are
        // refused alike.
        const auto count = engine::Json::AsInt32(value);
        if (!count || *count < 0) {
            Fail(key, expectation);
        }
        return *count;
    }

private:
    // The type is tested first, so the conversion to double only runs on a number.
    static bool IsNumber(const JsonDocument& value) { return value.is_number() && std::isfinite(value.get<double>()); }

    const std::string& _file;
    std::size_t _index;
};

// What a key step may name: "one of \"space\", \"enter\", ...".
std::string KeyNames() {
    std::string names;
    // Counts through the enum by value, so it relies on the keys running without gaps from 0 to
    // End. A key added after End would not appear in the message.
    for (int k = 0; k <= static_cast<int>(engine::Key::End); ++k) {
        names += fmt::format("{}\"{}\"", names.empty() ? "" : ", ", engine::KeyName(static_cast<engine::Key>(k)));
    }
    return "one of the keys " + names;
}

// A step is an object with a single member whose name picks the kind of step and whose value holds
// its details. Each branch checks the value, then returns its own struct, which becomes the
// matching alternative of ScriptStep.
ScriptStep ReadStep(const JsonDocument& json, const StepReader& reader) {
    // No single key can be named yet, so the failure carries an empty one. Two kinds in one object
    // are refused too, since their order would be unclear.
    if (!json.is_object() || json.size() != 1) {
        reader.Fail("", "an object with exactly one of wait, tap, press, move, release, stroke, until, quit, click, key");
    }
    const std::string key = json.begin().key();
    const JsonDocument& value = json.begin().value();
    if (key == "wait") {
        return WaitStep{reader.Count(value, key, "a number of frames")};
    }
    if (key == "tap") {
        // Only true means a plain tap. {"tap": false} matches neither form and reaches the failure
        // below.
        if (value.is_boolean() && value.get<bool>()) {
            return TapStep{};
        }
        if (value.is_object() && value.size() == 1 && value.contains("screen")) {
            return TapStep{reader.Point(value["screen"], key, "{\"screen\": [x, y]} with two numbers")};
        }
        reader.Fail(key, "true or {\"screen\": [x, y]}");
    }
    if (key == "press") {
        return PressStep{reader.World(value, key)};
    }
    if (key == "move") {
        return MoveStep{reader.World(value, key)};
    }
    if (key == "release") {
        if (!(value.is_boolean() && value.get<bool>())) {
            reader.Fail(key, "true");
        }
        return ReleaseStep{};
    }
    if (key == "stroke") {
        // World is checked as a whole before the members are walked, so the loop can pass over it
        // and the points can be read afterwards.
        if (!value.is_object() || !value.contains("world") || !value["world"].is_array() || value["world"].empty()) {
            reader.Fail(key, "{\"world\": [[x, z], ...]} with at least one point");
        }
        // Starts from the struct's defaults: a stroke without step or hold moves up to 0.5 units a
        // frame and lifts without waiting.
        StrokeStep stroke;
        for (const auto& [member, memberValue] : value.items()) {
            if (member == "from") {
                if (!memberValue.is_string() || memberValue.get<std::string>() != "leader") {
                    reader.Fail("stroke.from", "\"leader\"");
                }
                stroke.fromLeader = true;
            } else if (member == "step") {
                // Bounded above too: a step too large for a float would become infinite.
                if (!memberValue.is_number() || !(memberValue.get<double>() >= kSmallestStrokeStep) ||
                    !(memberValue.get<double>() <= kFarthestPoint)) {
                    reader.Fail("stroke.step", fmt::format("a number of world units from {} to {}", kSmallestStrokeStep,
                                                           kFarthestPoint));
                }
                stroke.step = memberValue.get<float>();
            } else if (member == "hold") {
                stroke.hold = reader.Count(memberValue, "stroke.hold", "a number of frames");
            } else if (member != "world") {
                // A misspelt field is an error, because otherwise the stroke would quietly run
                // with the default for the field that was meant.
                reader.Fail("stroke." + member, "one of from, world, step, hold (unknown field)");
            }
        }
        for (const JsonDocument& point : value["world"]) {
            stroke.world.push_back(reader.Point(point, "stroke.world", "points [x, z] of two numbers"));
        }
        return stroke;
    }
    if (key == "until") {
        const bool named = value.is_object() && value.contains("state") &&
                           (value["state"].is_string() ||
                            (value["state"].is_array() && !value["state"].empty() && value["state"].size() <= 4));
        if (!named) {
            reader.Fail(key,
                        "{\"state\": \"START\" | \"PLAY\" | \"FINISH\" | \"GAMEOVER\" or a list of up to "
                        "four of them, \"max_frames\": N}");
        }
        UntilStep until;
        // The struct starts with START in its list. Without clearing it, waiting for FINISH would
        // also end as soon as the game was in START.
        until.states.clear();
        // A single name is wrapped in a list of one, so both forms go through the same loop.
        const JsonDocument names = value["state"].is_string() ? JsonDocument::array({value["state"]}) : value["state"];
        for (const JsonDocument& name : names) {
            const auto state = name.is_string() ? GameStateFromName(name.get<std::string>()) : std::nullopt;
            // NONE is a value of the enum but not a state a script may wait for, so it is refused
            // like an unknown name.
            if (!state || *state == GameState::NONE) {
                reader.Fail("until.state", "\"START\", \"PLAY\", \"FINISH\" or \"GAMEOVER\"");
            }
            until.states.push_back(*state);
        }
        // Without max_frames the struct's limit of 3000 frames stays in force.
        for (const auto& [member, memberValue] : value.items()) {
            if (member == "max_frames") {
                until.maxFrames = reader.Count(memberValue, "until.max_frames", "a number of frames");
            } else if (member != "state") {
                reader.Fail("until." + member, "one of state, max_frames (unknown field)");
            }
        }
        return until;
    }
    if (key == "quit") {
        if (!(value.is_boolean() && value.get<bool>())) {
            reader.Fail(key, "true");
        }
        return QuitStep{};
    }
    if (key == "click") {
        // Only the form of the name is checked here. Whether such a button is shown can't be known
        // until the step runs.
        if (!value.is_string() || value.get<std::string>().empty()) {
            reader.Fail(key, "the name of a button, such as \"restart\"");
        }
        return ClickStep{value.get<std::string>()};
    }
    if (key == "key") {
        const auto pressed = value.is_string() ? engine::KeyFromName(value.get<std::string>()) : std::nullopt;
        if (!pressed) {
            // The name that was given is quoted only when the value is a text; for any other type
            // the list of keys stands alone.
            reader.Fail(key, value.is_string() ? fmt::format("{}, not \"{}\"", KeyNames(), value.get<std::string>())
                                               : KeyNames());
        }
        return KeyStep{*pressed};
    }
    // Reached only when the name matched no branch. No return has to follow, since Fail always
    // throws.
    reader.Fail(key, "one of wait, tap, press, move, release, stroke, until, quit, click, key");
}

}  // namespace

HeadlessScript HeadlessScript::Load(const std::filesystem::path& file) {
    std::string text;
    // A read failure is turned into ScriptError with the path in front, so it arrives as the same
    // type that Parse raises for bad content.
    try {
        text = engine::Json::ReadFile(file);
    } catch (const engine::JsonError& error) {
        throw ScriptError(fmt::format("{}: {}", file.string(), error.what()));
    }
    return Parse(text, file.string());
}

HeadlessScript HeadlessScript::Parse(std::string_view text, const std::string& fileName) {
    const auto json = engine::Json::TryParse(text);
    if (!json) {
        throw ScriptError(fmt::format("{}: expected valid JSON", fileName));
    }
    // The type is tested before the member is looked up. Other members beside steps are ignored
    // here, unlike unknown fields inside a step.
    if (!json->is_object() || !json->contains("steps") || !(*json)["steps"].is_array()) {
        throw ScriptError(fmt::format("{}: steps: expected {{\"steps\": [...]}}", fileName));
    }
    HeadlessScript script;
    const JsonDocument& steps = (*json)["steps"];
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Steps keep the order of the file. The first bad one throws, so a script is returned
        // whole or not at all.
        script.steps.push_back(ReadStep(steps[i], StepReader(fileName, i)));
    }
    return script;
}

}  // namespace Pellworth
