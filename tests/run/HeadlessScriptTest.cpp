// SPDX-License-Identifier: MIT
#include "run/HeadlessScript.hpp"

#include "engine/core/Json.hpp"
#include "engine/platform/TempFolder.hpp"
#include "support/UnreadableFile.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace Pellworth {
namespace {

using engine::test::TempFolder;

// Gives scripts to HeadlessScript and checks the steps that come out or the ScriptError thrown
// instead. Load is tried on paths, from a plain file and a link to a table of files it must
// refuse, while Parse takes the JSON text directly along with a name to put in its messages.
// Errors are compared by their text, because the file name and the path of the wrong field, such
// as steps[0].stroke.hold, are what lead a script's writer to the mistake.
constexpr const char* kScript = R"({"steps": [{"wait": 2}, {"tap": true}]})";

TEST(HeadlessScript, LoadReadsARegularFileOrALinkToOne) {
    const TempFolder folder;
    TempFolder::WriteFile(folder / "play.json", kScript);
    // The link's target is relative, so it is resolved from the folder the link is in and not from
    // the working directory.
    std::filesystem::create_symlink("play.json", folder / "linked.json");
    for (const char* name : {"play.json", "linked.json"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(HeadlessScript::Load(folder / name).steps.size(), 2u);
    }
}

// A script that cannot be read stops the run with one message naming the file and what is wrong;
// a FIFO in its place is refused without being opened, so the run never waits on it.
TEST(HeadlessScript, LoadRefusesWhatIsNotARegularFileOfBoundedSize) {
    auto cases = test::UnreadableFiles(kScript);
    // The shared cases all start from something present at the path, so the missing file is added
    // here. A maker returns null when it has no FIFO to watch.
    cases.insert(cases.begin(),
                 {"no file", [](const std::filesystem::path&) { return nullptr; }, "expected the file to exist"});
    cases.push_back({"steps nested 100,000 deep",
                     [](const std::filesystem::path& file) {
                         // The brackets balance, 100,000 each way, so it is the depth that has to
                         // be refused, with an ordinary error and not by running out of stack.
                         TempFolder::WriteFile(
                             file, R"({"steps":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}");
                         return nullptr;
                     },
                     "expected valid JSON"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder folder;
        const auto file = folder / "play.json";
        // The returned handle is kept until after Load, so that it can still be asked whether the
        // FIFO was opened.
        const auto fifo = c.make(file);
        try {
            HeadlessScript::Load(file);
            ADD_FAILURE() << "loaded";
        } catch (const ScriptError& error) {
            const std::string message = error.what();
            // Position 0 means that the message begins with the full path of the file.
            EXPECT_EQ(message.find(file.string() + ": "), 0u) << message;
            EXPECT_NE(message.find(c.named), std::string::npos) << message;
        }
        if (fifo) {
            EXPECT_FALSE(fifo->opened());
        }
    }
}

// A stroke may keep its finger still on the last point before it lifts, so that the convoy sets off
// at a chosen moment; without the field it lifts at once.
TEST(HeadlessScript, StrokeHoldsItsLastPointForTheFramesAsked) {
    // Wraps one stroke in a script of a single step and returns its hold. std::get throws if the
    // step was read as another kind, so a wrong step type fails the test too.
    const auto hold = [](std::string_view stroke) {
        const auto script =
            HeadlessScript::Parse(std::string(R"({"steps": [{"stroke": )") + std::string(stroke) + "}]}", "play.json");
        return std::get<StrokeStep>(script.steps.at(0)).hold;
    };
    EXPECT_EQ(hold(R"({"world": [[0, 5]]})"), 0);
    EXPECT_EQ(hold(R"({"from": "leader", "world": [[0, 5]], "hold": 45})"), 45);
    EXPECT_EQ(hold(R"({"world": [[0, 5]], "hold": 0})"), 0);
    // Negative, fractional, text, and a whole number far beyond the range of a 32-bit int: the
    // four get the same message.
    for (const char* wrong : {"-1", "2.5", "\"long\"", "1e12"}) {
        SCOPED_TRACE(wrong);
        try {
            hold(std::string(R"({"world": [[0, 5]], "hold": )") + wrong + "}");
            ADD_FAILURE() << "parsed";
        } catch (const ScriptError& error) {
            EXPECT_STREQ(error.what(), "play.json: steps[0].stroke.hold: expected a number of frames");
        }
    }
}

TEST(HeadlessScript, AKeyStepPressesAKeyByItsName) {
    const struct {
        const char* name;
        engine::Key key;
    } keys[] = {{"space", engine::Key::Space},
                {"enter", engine::Key::Enter},
                {"escape", engine::Key::Escape},
                {"p", engine::Key::P},
                {"pagedown", engine::Key::PageDown}};
    // The wait step in front puts the key at index 1, so the position in the list is checked along
    // with the key.
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        const auto script =
            HeadlessScript::Parse(std::string(R"({"steps": [{"wait": 1}, {"key": ")") + k.name + R"("}]})", "play.json");
        EXPECT_EQ(std::get<KeyStep>(script.steps.at(1)).key, k.key);
    }
    // Names are case-sensitive, so "Space" is refused like a misspelling, and both are quoted
    // back. For the number 32 the check is instead that the list of allowed keys in the message
    // includes "end".
    const struct {
        const char* value;
        const char* told;
    } wrong[] = {{R"("spcae")", R"(, not "spcae")"}, {R"("Space")", R"(, not "Space")"}, {"32", "\"end\""}};
    for (const auto& w : wrong) {
        SCOPED_TRACE(w.value);
        try {
            HeadlessScript::Parse(std::string(R"({"steps": [{"wait": 1}, {"key": )") + w.value + "}]}", "play.json");
            ADD_FAILURE() << "parsed";
        } catch (const ScriptError& error) {
            const std::string message = error.what();
            EXPECT_EQ(message.rfind(R"(play.json: steps[1].key: expected one of the keys "space", "enter", )", 0), 0u)
                << message;
            EXPECT_NE(message.find(w.told), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace Pellworth
