// SPDX-License-Identifier: MIT
#include "model/Strings.hpp"

#include "engine/core/LogCapture.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Pellworth {
namespace {

// Exercises the game's text tables: looking a text up in the chosen language, filling its
// placeholder, picking a plural form and working out the language from the system's locale. Most
// lookup tests start from this small table, whose gaps are deliberate: German has no coin texts,
// which forces the fall back to English, and only Polish has a "few" form. A fresh table is built
// on each call, so a language chosen in one test or case does not carry over to the next. The
// plural and locale rules are static and need no table.
Strings Sample() {
    return Strings({{"en",
                     {{"level.complete", "LEVEL COMPLETE"},
                      {"hud.level", "Level {0}"},
                      {"level.coins.one", "+{0} COIN"},
                      {"level.coins.many", "+{0} COINS"}}},
                    {"de", {{"level.complete", "LEVEL GESCHAFFT"}, {"hud.level", "Level {0}"}}},
                    {"pl",
                     {{"level.coins.one", "+{0} MONETA"},
                      {"level.coins.few", "+{0} MONETY"},
                      {"level.coins.many", "+{0} MONET"}}}});
}

TEST(Strings, ShowsTheChosenLanguageAndFillsPlaceholders) {
    const Strings strings = Sample();
    // No language has been chosen yet, so this also shows that English is the starting one.
    EXPECT_EQ(strings.Get("level.complete"), "LEVEL COMPLETE");
    strings.SetLanguage("de");
    EXPECT_EQ(strings.Get("level.complete"), "LEVEL GESCHAFFT");
    EXPECT_EQ(strings.Format("hud.level", 12), "Level 12");
}

TEST(Strings, CopiesShareTheChoiceAndCountItsChanges) {
    // SetLanguage can be called on a const object, because the choice is held in state that copies
    // share rather than in the object's own value.
    const Strings strings = Sample();
    const Strings copy = strings;  // NOLINT(performance-unnecessary-copy-initialization): the point
    // Only growth is checked, not the amount: a holder of a copy can compare revisions to learn
    // that its shown text is stale.
    const int before = copy.revision();
    strings.SetLanguage("de");
    EXPECT_EQ(copy.language(), "de");
    EXPECT_GT(copy.revision(), before);
    strings.SetLanguage("xx");  // not spoken: the choice stays
    EXPECT_EQ(copy.language(), "de");
    // The languages are listed in the order the table gave them, not sorted.
    EXPECT_EQ(strings.Languages(), (std::vector<std::string>{"en", "de", "pl"}));
}

TEST(Strings, AMissingTextFallsBackToEnglishWithOneWarningPerKey) {
    const Strings strings = Sample();
    strings.SetLanguage("de");
    engine::LogCapture log;
    EXPECT_EQ(strings.Count("level.coins", 3), "+3 COINS");
    EXPECT_EQ(strings.Count("level.coins", 4), "+4 COINS");
    // Counts 3 and 4 both need the same missing key, "level.coins.many", so the second miss must
    // add no line.
    EXPECT_EQ(log.Count("level.coins.many"), 1u);
    // A key that no language has is shown as itself, while GetOr shows the text its caller
    // supplies.
    EXPECT_EQ(strings.Get("no.such.key"), "no.such.key");
    EXPECT_EQ(strings.GetOr("car.van", "VAN"), "VAN");
}

TEST(Strings, CountsAsEachLanguageCounts) {
    struct Case {
        const char* language;
        long long count;
        const char* shown;
    };
    // In Polish only 1 itself takes "one", so 21 takes "many". An ending of 2 to 4 takes "few", as
    // in 3 and 22, except in the teens: 12 and 114 take "many". English has just two forms, and 0
    // takes the plural.
    const Case cases[] = {
        {"en", 1, "+1 COIN"},    {"en", 0, "+0 COINS"},     {"en", 2, "+2 COINS"},   {"pl", 1, "+1 MONETA"},
        {"pl", 3, "+3 MONETY"},  {"pl", 5, "+5 MONET"},     {"pl", 12, "+12 MONET"}, {"pl", 22, "+22 MONETY"},
        {"pl", 21, "+21 MONET"}, {"pl", 114, "+114 MONET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.count));
        const Strings strings = Sample();
        strings.SetLanguage(c.language);
        EXPECT_EQ(strings.Count("level.coins", c.count), c.shown);
    }
}

// Here the last digit decides even for "one": 21 takes it, unlike in Polish, but 11 is a teen and
// takes "many".
TEST(Strings, RussianAndUkrainianTellOneFromTwentyOne) {
    EXPECT_EQ(Strings::PluralForm("ru", 1), "one");
    EXPECT_EQ(Strings::PluralForm("ru", 21), "one");
    EXPECT_EQ(Strings::PluralForm("uk", 11), "many");
    EXPECT_EQ(Strings::PluralForm("uk", 23), "few");
    EXPECT_EQ(Strings::PluralForm("ru", 5), "many");
    EXPECT_EQ(Strings::PluralForm("tr", 5), "many");
}

TEST(Strings, ALessonWrittenInEnglishIsShownInTheChosenLanguage) {
    const Strings strings({{"en", {{"lesson.plus", "A PLUS GATE ADDS CARS"}, {"menu.back", "BACK"}}},
                           {"nl", {{"lesson.plus", "EEN PLUSPOORT VOEGT AUTO'S TOE"}, {"menu.back", "TERUG"}}}});
    strings.SetLanguage("nl");
    // The English text is the way in: it is found under "lesson.plus", and that key's Dutch text
    // is returned. A text with no match comes back unchanged.
    EXPECT_EQ(strings.Translated("lesson.", "A PLUS GATE ADDS CARS"), "EEN PLUSPOORT VOEGT AUTO'S TOE");
    EXPECT_EQ(strings.Translated("lesson.", "BACK"), "BACK") << "only keys under the prefix";
    EXPECT_EQ(strings.Translated("lesson.", "A NEW LESSON"), "A NEW LESSON");
    EXPECT_EQ(strings.Translated("lesson.", ""), "");
}

TEST(Strings, TheLocaleNamesTheLanguage) {
    // Territory, encoding and modifier do not count, nor does the case of the letters. Portuguese
    // from anywhere becomes "pt-BR", the one form offered. An empty answer means that the locale
    // names no language spoken here, which leaves the choice of a default to the caller.
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"de_DE.UTF-8", "de"},
        {"pt_BR", "pt-BR"},
        {"pt_PT.UTF-8", "pt-BR"},
        {"pt-BR", "pt-BR"},
        {"uk_UA.UTF-8", "uk"},
        {"ru", "ru"},
        {"nl_BE@euro", "nl"},
        {"TR-tr", "tr"},
        {"en_GB.UTF-8", "en"},
        {"C", ""},
        {"POSIX", ""},
        {"ja_JP.UTF-8", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(Strings::LanguageOfLocale(c.locale), c.language);
    }
}

TEST(Strings, TheSystemLanguageComesFromTheFirstLocaleVariableSet) {
    // The order is CONVOY_LANG, LC_ALL, LC_MESSAGES, LANG. A value may be a list split by colons:
    // in "ja-JP:nl-NL:de" Japanese is passed over and Dutch wins before German is reached. When
    // nothing matches, the answer is English.
    const struct {
        const char* name;
        std::map<std::string, std::string> environment;
        const char* language;
    } cases[] = {
        {"nothing set", {}, "en"},
        {"LANG", {{"LANG", "pl_PL.UTF-8"}}, "pl"},
        {"LC_MESSAGES over LANG", {{"LANG", "pl_PL.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, "fr"},
        {"LC_ALL over both", {{"LANG", "pl_PL"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "it_IT"}}, "it"},
        {"forced over all", {{"LC_ALL", "it_IT"}, {"CONVOY_LANG", "uk"}}, "uk"},
        {"an empty one is not set", {{"LC_ALL", ""}, {"LANG", "es_ES"}}, "es"},
        {"the browser's list, first spoken", {{"LC_MESSAGES", "ja-JP:nl-NL:de"}}, "nl"},
        {"unknown", {{"LANG", "ja_JP.UTF-8"}}, "en"},
        {"C", {{"LANG", "C.UTF-8"}}, "en"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stands in for getenv, with null for a name that is not set, so the result does not
        // depend on the machine running the test. The pointer stays valid because the map outlives
        // the call.
        const auto getEnv = [&c](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(Strings::SystemLanguage(getEnv), c.language);
    }
}

}  // namespace
}  // namespace Pellworth
