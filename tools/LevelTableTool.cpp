// SPDX-License-Identifier: MIT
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

std::string Cell(std::string text) {
    // A bar would end the cell early.
    for (std::size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2)) {
        text.replace(at, 1, "\\|");
    }
    return text;
}

// "plus 3" as the gate's own label, +3.
std::string GateLabel(const std::string& name) {
    const std::size_t space = name.find(' ');
    const std::string type = name.substr(0, space);
    const std::string value = space == std::string::npos ? "" : name.substr(space + 1);
    const std::string sign = type == "minus" ? "-" : type == "multiply" ? "X" : type == "devide" ? "/" : "+";
    return sign + value;
}

std::string Percent(const engine::JsonDocument& rated) {
    if (!rated.is_object()) {
        return "—";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.0f %% of %d", 100.0 * rated.at("share").get<double>(),
                  rated.at("tried").get<int>());
    return text;
}

int Run(const std::filesystem::path& content) {
    std::cout << "# Levels\n\n"
                 "Every shipped level as the solver (`convoy --solve`) rates it: the gates that counted on the hint\n"
                 "route (the roomiest winning route it found, which is also the level's hint), how many candidate\n"
                 "routes it played in the game and how many of them won, and whether the straight line from the car\n"
                 "to the finish wins. *Blind* is the share of a fixed, seeded set of naive routes (scribbles towards\n"
                 "the finish, straight tours through random gates) that win: the lower, the harder the level feels.\n"
                 "*Coins* is the most coins a winning route took, of the level's total, with *3 stars* where a win\n"
                 "takes them all (on a level without coins, any win); the level's `coinRoute` is then such a win.\n"
                 "*Slack* is the clearance the hint keeps from what is in its way (its middle line's least distance,\n"
                 "less half the car's width); *sturdy* hints still win drawn a unit to either side. *Phantom* lists\n"
                 "gates that changed the count on a winning route that never came within a car's width of them.\n"
                 "*Release* is, for a level with a moving obstacle, the share of moments of lifting the finger over\n"
                 "one period that win, and the hint's hold in frames. Made by `scripts/levels-doc.sh`; do not edit\n"
                 "by hand.\n\n"
                 "| Level | Idea | Cars | Hint's gates | Tried | Winning | Share | Straight line wins | Blind | Coins "
                 "| Slack | Phantom | Release |\n"
                 "|---:|---|---|---|---:|---:|---:|---|---:|---:|---:|---|---|\n";
    int rows = 0;
    for (std::string line; std::getline(std::cin, line);) {
        if (line.empty()) {
            continue;
        }
        const auto report = engine::Json::Parse(line);
        const auto level = engine::Json::Parse(engine::Json::ReadFile(content / report.at("file").get<std::string>()));
        std::string gates;
        for (const auto& gate : report.at("gates")) {
            gates += (gates.empty() ? "" : ", ") + GateLabel(gate.get<std::string>());
        }
        std::string phantom;
        for (const auto& gate : report.value("phantom", engine::JsonDocument::array())) {
            phantom += (phantom.empty() ? "" : ", ") + GateLabel(gate.at("gate").get<std::string>()) + " (gate " +
                       std::to_string(gate.at("index").get<int>() + 1) + ")";
        }
        const int tried = report.at("tried").get<int>();
        const int winning = report.at("winning").get<int>();
        const bool winnable = report.at("winnable").get<bool>();
        char share[16];
        std::snprintf(share, sizeof share, "%.0f %%", tried > 0 ? 100.0 * winning / tried : 0.0);
        char slack[32] = "—";
        if (winnable && report.at("slack").is_number()) {
            std::snprintf(slack, sizeof slack, "%.2f%s", report.at("slack").get<double>(),
                          report.value("sturdy", false) ? ", sturdy" : "");
        }
        std::string release = Percent(report.value("release", engine::JsonDocument()));
        if (release != "—") {
            release += ", hold " + std::to_string(report.value("hintHold", 0));
        }
        std::cout << "| " << report.at("level").get<int>() + 1 << " | " << Cell(level.value("idea", std::string()))
                  << " | " << level.at("startCarCount").get<int>() << " → " << level.at("needCarCount").get<int>()
                  << " | " << (winnable ? (gates.empty() ? "none" : gates) : "not winnable") << " | " << tried << " | "
                  << winning << " | " << share << " | " << (report.at("straightWins").get<bool>() ? "yes" : "no")
                  << " | " << Percent(report.value("blind", engine::JsonDocument())) << " | "
                  << report.value("coins", 0) << " / " << report.value("coinsTotal", 0)
                  << (report.value("threeStars", false) ? ", 3 stars" : "") << " | " << slack << " | "
                  << (phantom.empty() ? "none" : phantom) << " | " << release << " |\n";
        ++rows;
    }
    if (rows == 0) {
        std::fputs("convoy_level_table: no solver report lines on the input\n", stderr);
        return 1;
    }
    return 0;
}

}  // namespace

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
