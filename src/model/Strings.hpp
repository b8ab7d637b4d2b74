// SPDX-License-Identifier: MIT
#pragma once

#include <fmt/args.h>
#include <fmt/format.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

namespace Pellworth {

// Every text the game shows, in each language it speaks, by short stable keys ("level.complete").
// English is whole; a key another language lacks is shown in English, with one warning per key.
// A handle: copies share the chosen language, so a choice made on the settings screen reaches
// every view at once.
class Strings {
public:
    using Table = std::map<std::string, std::string, std::less<>>;

    static constexpr std::string_view kEnglish = "en";
    // The languages the game speaks, in the order the settings screen cycles through them.
    static constexpr std::string_view kLanguages[] = {"en", "de", "es", "fr", "it", "pt-BR",
                                                      "pl", "tr", "ru", "uk", "nl"};

    // No texts at all: every lookup shows its key.
    Strings();
    // `tables` by language code; the English one is the whole set of keys.
    explicit Strings(std::map<std::string, Table, std::less<>> tables);

    // The game's language for a locale: "de_DE.UTF-8" -> "de", "pt_BR" or "pt-PT" -> "pt-BR";
    // empty for one the game does not speak ("C", "ja_JP").
    static std::string LanguageOfLocale(std::string_view locale);
    // The system's language: CONVOY_LANG (forced, for tests), else LC_ALL, LC_MESSAGES, LANG, the
    // first one set deciding; each may list several (the browser's "de-DE:en"), the first spoken
    // one wins. English when none is spoken.
    template <class GetEnv>
    static std::string SystemLanguage(GetEnv getEnv) {
        for (const char* name : {"CONVOY_LANG", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = getEnv(name);
            if (value && *value) {
                return FirstSpoken(value);
            }
        }
        return std::string(kEnglish);
    }

    // The texts registered with the scene's content, or none (every key shows as itself).
    static const Strings& Of(engine::Scene& scene);
    static constexpr std::string_view kAssetName = "strings";

    // The languages with a table, in kLanguages order.
    std::vector<std::string> Languages() const;
    bool Speaks(std::string_view language) const;
    const std::string& language() const noexcept { return _state->language; }
    // An unknown language leaves the choice as it was.
    void SetLanguage(std::string_view language) const;
    // Goes up with every change of language, for views that redraw their texts.
    int revision() const noexcept { return _state->revision; }

    // The text in the chosen language, else in English, else the key itself.
    std::string Get(std::string_view key) const;
    // As Get, with `fallback` for a key no table has (a car named in the garage's file only).
    std::string GetOr(std::string_view key, std::string_view fallback) const;
    // A text written in English in other content (a level's lesson): its own key's text under
    // `prefix` ("lesson."), found by its English words; as written when no key has them.
    std::string Translated(std::string_view prefix, std::string_view english) const;
    // The text with {0}, {1}... filled in.
    template <class... Args>
    std::string Format(std::string_view key, const Args&... args) const {
        fmt::dynamic_format_arg_store<fmt::format_context> store;
        (store.push_back(args), ...);
        return FormatWith(key, store);
    }
    // "{0} CAR" / "{0} CARS": the key's ".one", ".few" or ".many" form for the count, as the
    // chosen language counts.
    std::string Count(std::string_view key, long long count) const;
    static std::string_view PluralForm(std::string_view language, long long count);

private:
    static std::string FirstSpoken(std::string_view locales);

    struct State {
        std::string language{kEnglish};
        int revision = 0;
        std::set<std::string, std::less<>> warned;
    };

    const std::string* Find(std::string_view language, std::string_view key) const;
    std::string FormatWith(std::string_view key, const fmt::dynamic_format_arg_store<fmt::format_context>& args) const;

    std::map<std::string, Table, std::less<>> _tables;
    std::shared_ptr<State> _state;
};

}  // namespace Pellworth
