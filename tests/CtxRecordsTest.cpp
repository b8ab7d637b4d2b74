// SPDX-License-Identifier: MIT
// A ctx record is filled by field name wherever it is built: many of its fields share a type (the
// restart and next-level triggers, a level's start and crash), so a list in order would let two of
// them trade places without a word from the compiler. Every file of the game, its tests, benchmarks,
// tools and fuzz programs is read for a record built from a list in order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The text with its comments and the insides of its string and character literals blanked out,
// line breaks kept, so that what is left is code and a position still names its line.
std::string CodeOnly(std::string_view text) {
    std::string code(text);
    enum class In { Code, LineComment, BlockComment, String, Char, RawString } in = In::Code;
    std::string rawEnd;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        const char next = i + 1 < code.size() ? code[i + 1] : '\0';
        switch (in) {
            case In::Code:
                if (c == '/' && next == '/') {
                    in = In::LineComment;
                    code[i] = ' ';
                } else if (c == '/' && next == '*') {
                    in = In::BlockComment;
                    code[i] = ' ';
                } else if (c == 'R' && next == '"' &&
                           (i == 0 || !std::isalnum(static_cast<unsigned char>(code[i - 1])))) {
                    const std::size_t open = code.find('(', i + 2);
                    if (open == std::string::npos) {
                        break;
                    }
                    rawEnd = ")" + code.substr(i + 2, open - i - 2) + "\"";
                    in = In::RawString;
                    i = open;
                } else if (c == '"') {
                    in = In::String;
                } else if (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(code[i - 1])))) {
                    in = In::Char;  // a quote after a digit separates digits (1'000)
                }
                break;
            case In::LineComment:
                if (c == '\n') {
                    in = In::Code;
                } else {
                    code[i] = ' ';
                }
                break;
            case In::BlockComment:
                if (c == '*' && next == '/') {
                    code[i] = code[i + 1] = ' ';
                    ++i;
                    in = In::Code;
                } else if (c != '\n') {
                    code[i] = ' ';
                }
                break;
            case In::String:
            case In::Char:
                if (c == '\\') {
                    code[i] = ' ';
                    if (i + 1 < code.size() && code[i + 1] != '\n') {
                        code[++i] = ' ';
                    }
                } else if ((in == In::String && c == '"') || (in == In::Char && c == '\'')) {
                    in = In::Code;
                } else if (c != '\n') {
                    code[i] = ' ';
                }
                break;
            case In::RawString:
                if (code.compare(i, rawEnd.size(), rawEnd) == 0) {
                    i += rawEnd.size() - 1;
                    in = In::Code;
                } else if (c != '\n') {
                    code[i] = ' ';
                }
                break;
        }
    }
    return code;
}

struct OrderedFill {
    int line = 0;
    std::string code;
};

// The functions and constructors that take a ctx record (`SetMain(const ctx& context)`,
// `explicit RoutePlanner(const ctx& context)`), so a bare list handed to one is seen as a record.
std::vector<std::string> CtxReceivers(std::string_view text) {
    static const std::regex kReceiver(R"(\b(\w+)\s*\(\s*const\s+(?:[\w:]+::)?[cC]tx\s*&)");
    const std::string code = CodeOnly(text);
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), kReceiver); it != std::sregex_iterator(); ++it) {
        names.push_back((*it)[1].str());
    }
    return names;
}

// Every place in `text` where a ctx record is built from a list in order: `X::ctx{a, b}`,
// `X::ctx name{a, b}`, `return {a, b};` from a function that returns a ctx record, and `f({a, b})`
// or `X name({a, b})` for a receiver `f` or `X` of a record. A list that is empty or starts with a
// field name is fine.
std::vector<OrderedFill> OrderedFills(std::string_view text, const std::vector<std::string>& receivers) {
    // A record named in place, or declared with its list; `struct ctx {` is its definition.
    static const std::regex kNamed(R"((\bstruct\s+)?\b[cC]tx(\s+\w+)?\s*\{\s*(\S))");
    // A function whose declared result is a ctx record and whose body starts by returning a list.
    static const std::regex kReturned(R"(\b[cC]tx\s+[\w:]+\s*\([^(){};]*\)\s*(const\s*)?\{\s*return\s*\{\s*(\S))");
    // A list handed to a call, `f({a, b})`, or to the constructor of a variable, `X name({a, b})`.
    static const std::regex kCalled(R"(\b(\w+)\s*\(\s*\{\s*(\S))");
    static const std::regex kDeclared(R"(\b(\w+)\s+\w+\s*[({]\s*\{\s*(\S))");
    const std::string code = CodeOnly(text);
    std::vector<std::string> lines;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    std::vector<OrderedFill> found;
    const auto add = [&](std::ptrdiff_t at) {
        const int line = 1 + static_cast<int>(std::count(code.begin(), code.begin() + at, '\n'));
        std::string shown = line <= static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(line - 1)] : "";
        shown.erase(0, shown.find_first_not_of(' '));
        found.push_back({line, shown});
    };
    const auto inOrder = [](const std::string& first) { return first != "." && first != "}"; };
    for (auto it = std::sregex_iterator(code.begin(), code.end(), kNamed); it != std::sregex_iterator(); ++it) {
        if (!(*it)[1].matched && inOrder((*it)[3].str())) {
            add(it->position(0));
        }
    }
    for (auto it = std::sregex_iterator(code.begin(), code.end(), kReturned); it != std::sregex_iterator(); ++it) {
        if (inOrder((*it)[2].str())) {
            add(it->position(0));
        }
    }
    for (const std::regex* handed : {&kCalled, &kDeclared}) {
        for (auto it = std::sregex_iterator(code.begin(), code.end(), *handed); it != std::sregex_iterator(); ++it) {
            const bool receiver = std::find(receivers.begin(), receivers.end(), (*it)[1].str()) != receivers.end();
            if (receiver && inOrder((*it)[2].str())) {
                add(it->position(0));
            }
        }
    }
    return found;
}

bool IsSource(const fs::path& file) {
    const std::string extension = file.extension().string();
    return extension == ".hpp" || extension == ".cpp" || extension == ".h" || extension == ".inl";
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const fs::path kProjectDir = fs::path(CONVOY_SOURCE_DIR).parent_path();

TEST(CtxRecords, ListsInOrderAreToldFromListsByName) {
    struct Case {
        std::string_view code;
        int orderedFills;
    };
    const Case cases[] = {
        {"AddUnsafe(std::make_shared<GamePm>(GamePm::ctx{gameState, onClick}));", 1},
        {"view.SetMain(CoinsView::ctx{\n    entered, nullptr});", 1},
        {"CloneCarView::Ctx{context.crowd, this, true}", 1},
        {"const RoutePlanner::ctx kField{{-15.0f, -10.0f}, {15.0f, 60.0f}, 1.8f};", 1},
        {"GameEntity::ctx Context() const { return {content, levelIndex}; }", 1},
        {"Ctx Context() const {\n    return {\n        levelStart, levelComplete};\n}", 1},
        {"GamePm::ctx{._gameState = gameState, ._onClick = onClick}", 0},
        {"CloneCarView::Ctx{\n    .Crowd = crowd}", 0},
        {"const RoutePlanner::ctx kField{.fieldMin = {-15.0f, -10.0f}};", 0},
        {"GameEntity::ctx Context() const { return {.contentLoader = content}; }", 0},
        {"_view->SetMain(CameraView::ctx{});", 0},
        {"struct ctx {\n    int a;\n};", 0},
        {"struct Ctx {};", 0},
        {"explicit GamePm(const ctx& context) : _ctx(context) {}", 0},
        {"// GamePm::ctx{gameState, onClick} was how it was built\nGamePm::ctx{.gameState = s}", 0},
        {"/* ctx{a, b} */ const char* text = \"ctx{a, b}\";", 0},
        {"const auto json = R\"({\"ctx{a\": 1})\";", 0},
        {"const RoutePlanner planner({{-15.0f, -10.0f}, {15.0f, 60.0f}, 1.8f});", 1},
        {"RoutePlanner planner{{{-15.0f, -10.0f}, {15.0f, 60.0f}}};", 1},
        {"counter->SetMain({state, car});", 1},
        {"return SetMain({state, car});", 1},
        {"counter->SetMain({.gameState = state});", 0},
        {"rect->SetAnchoredPosition({0.0f, 30.0f});", 0},
    };
    const std::vector<std::string> receivers =
        CtxReceivers("void SetMain(const ctx& context);\nexplicit RoutePlanner(const ctx& context);");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code));
        EXPECT_EQ(static_cast<int>(OrderedFills(c.code, receivers).size()), c.orderedFills);
    }
}

// The sources of the game, its tests, benchmarks, tools and fuzz programs.
std::vector<fs::path> ProjectSources() {
    std::vector<fs::path> files;
    for (const char* folder : {"src", "tests", "bench", "tools", "fuzz"}) {
        const fs::path dir = kProjectDir / folder;
        if (!fs::is_directory(dir)) {
            continue;
        }
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir)) {
            if (entry.is_regular_file() && IsSource(entry.path())) {
                files.push_back(entry.path());
            }
        }
    }
    return files;
}

TEST(CtxRecords, EveryRecordIsFilledByFieldName) {
    const std::vector<fs::path> files = ProjectSources();
    ASSERT_FALSE(files.empty()) << "no sources under " << kProjectDir;
    std::vector<std::string> receivers;
    for (const fs::path& file : files) {
        if (file.lexically_relative(kProjectDir).generic_string().starts_with("src/")) {
            const std::vector<std::string> more = CtxReceivers(ReadAll(file));
            receivers.insert(receivers.end(), more.begin(), more.end());
        }
    }
    EXPECT_FALSE(receivers.empty()) << "no function under src/ takes a ctx record";
    for (const fs::path& file : files) {
        for (const OrderedFill& fill : OrderedFills(ReadAll(file), receivers)) {
            ADD_FAILURE() << file.lexically_relative(kProjectDir).generic_string() << ":" << fill.line
                          << ": a ctx record built from a list in order; name each field (X::ctx{.field = value}): "
                          << fill.code;
        }
    }
}

}  // namespace
