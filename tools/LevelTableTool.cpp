// What scripts/levels-doc.sh needs besides the game to make docs/levels.md:
//
//     convoy --solve | convoy_level_table CONTENT_DIR
//         reads the solver's report lines and writes a Markdown table of the levels, with each
//         level's idea and car counts taken from its file.

#include "engine/core/Json.hpp"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

// Escapes the bars in a text for use in a Markdown table, so "a|b" becomes "a\|b". The search
// resumes two characters on, past the backslash and the bar just written; one character on, it
// would find the same bar again and never end.
std::string Cell(std::string text) {
    // A bar would end the cell early.
    for (std::size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2)) {
        text.replace(at, 1, "\\|");
    }
    return text;
}

// "plus 3" as the gate's own label, +3.
std::string GateLabel(const std::string& name) {
    // The name splits at its first space: "multiply 2" gives the type "multiply" and the value
    // "2", and so "X2". A name without a space is all type and leaves the sign alone. A type not
    // listed here gets a plus.
    const std::size_t space = name.find(' ');
    const std::string type = name.substr(0, space);
    const std::string value = space == std::string::npos ? "" : name.substr(space + 1);
    const std::string sign = type == "minus" ? "-" : type == "multiply" ? "X" : type == "devide" ? "/" : "+";
    return sign + value;
}

// Writes the heading first and then one row for each report line as it arrives, so a failure
// halfway leaves the rows so far on standard output. Callers must go by the exit code, not by
// whether there is output.
int Run(const std::filesystem::path& content) {
    std::cout << "# Levels\n\n"
                 "Every shipped level as the solver (`convoy --solve`) rates it: the gates of the shortest winning\n"
                 "route it found (which is also the level's hint route), how many candidate routes it played in the\n"
                 "game and how many of them won, and whether the straight line from the car to the finish wins.\n"
                 "A smaller share of winning routes means a harder level. Made by `scripts/levels-doc.sh`; do not\n"
                 "edit by hand.\n\n"
                 "| Level | Idea | Cars | Winning route's gates | Tried | Winning | Share | Straight line wins |\n"
                 "|---:|---|---|---|---:|---:|---:|---|\n";
    int rows = 0;
    for (std::string line; std::getline(std::cin, line);) {
        if (line.empty()) {
            continue;
        }
        const auto report = engine::Json::Parse(line);
        // The report names the level file relative to the content folder. A missing file or key is
        // expected to throw and ends the run through the handler in main.
        const auto level = engine::Json::Parse(engine::Json::ReadFile(content / report.at("file").get<std::string>()));
        std::string gates;
        for (const auto& gate : report.at("gates")) {
            // The comma goes before each label but the first, so a route through "plus 3" and
            // "multiply 2" reads "+3, X2".
            gates += (gates.empty() ? "" : ", ") + GateLabel(gate.get<std::string>());
        }
        const int tried = report.at("tried").get<int>();
        const int winning = report.at("winning").get<int>();
        char share[16];
        // A level with no tries shows 0 % instead of dividing by zero. Multiplying by 100.0 first
        // keeps the division out of whole numbers: 1 win in 3 tries gives 33 %, not 0.
        std::snprintf(share, sizeof share, "%.0f %%", tried > 0 ? 100.0 * winning / tried : 0.0);
        // Levels are numbered from zero in the report and from one in the table. The idea may be
        // absent and leaves its cell empty, while the car counts are required. A winnable level
        // whose route meets no gate shows "none".
        std::cout << "| " << report.at("level").get<int>() + 1 << " | " << Cell(level.value("idea", std::string()))
                  << " | " << level.at("startCarCount").get<int>() << " → " << level.at("needCarCount").get<int>()
                  << " | " << (report.at("winnable").get<bool>() ? (gates.empty() ? "none" : gates) : "not winnable")
                  << " | " << tried << " | " << winning << " | " << share << " | "
                  << (report.at("straightWins").get<bool>() ? "yes" : "no") << " |\n";
        ++rows;
    }
    // Empty input usually means the solver before the pipe failed, and its exit code may be lost
    // there, so a table without rows counts as an error.
    if (rows == 0) {
        std::fputs("convoy_level_table: no solver report lines on the input\n", stderr);
        return 1;
    }
    return 0;
}

}  // namespace

// Returns 2 for a wrong call and 1 for a failed run, so a script can tell them apart. Messages go
// to standard error, which keeps them out of the redirected table.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: convoy --solve | convoy_level_table CONTENT_DIR\n", stderr);
        return 2;
    }
    try {
        return Run(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "convoy_level_table: %s\n", error.what());
        return 1;
    }
}
