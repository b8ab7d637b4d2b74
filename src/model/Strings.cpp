// SPDX-License-Identifier: MIT
#include "model/Strings.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/Scene.hpp"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace Pellworth {

// Looks up the game's texts by language and key, falling back from the chosen language to English
// and then to the key itself. Get is the centre: Format, Count, GetOr and Translated settle on a
// key or pattern and go through it, so they share its fallback and its warning. The chosen
// language, the revision and the warnings already given sit in a State that both constructors
// create, which lets the const SetLanguage change them. The static functions map system locales
// and counts to the codes and plural forms used in the tables.
Strings::Strings() : _state(std::make_shared<State>()) {}

Strings::Strings(std::map<std::string, Table, std::less<>> tables)
    : _tables(std::move(tables)), _state(std::make_shared<State>()) {}

const Strings& Strings::Of(engine::Scene& scene) {
    // One empty instance serves scenes without texts. Having no tables, it speaks no language, so
    // SetLanguage leaves it unchanged.
    static const Strings none;
    const auto found = scene.assets().Find<Strings>(kAssetName);
    return found ? *found : none;
}

std::vector<std::string> Strings::Languages() const {
    std::vector<std::string> languages;
    // Walks kLanguages rather than the map, whose order is alphabetical; a table under a code
    // outside that list is left out, though Speaks accepts it.
    for (const std::string_view code : kLanguages) {
        if (_tables.contains(code)) {
            languages.emplace_back(code);
        }
    }
    return languages;
}

bool Strings::Speaks(const std::string_view language) const { return _tables.contains(language); }

void Strings::SetLanguage(const std::string_view language) const {
    // Choosing the current language again leaves the revision alone, so views have no reason to
    // redraw.
    if (!Speaks(language) || language == _state->language) {
        return;
    }
    _state->language = std::string(language);
    ++_state->revision;
    engine::Log::Info(fmt::format("Language: {}.", language));
}

// The pointer leads into this object's own table, so it must not outlive the object; null means
// that either the language or the key is absent.
const std::string* Strings::Find(const std::string_view language, const std::string_view key) const {
    const auto table = _tables.find(language);
    if (table == _tables.end()) {
        return nullptr;
    }
    const auto text = table->second.find(key);
    return text == table->second.end() ? nullptr : &text->second;
}

std::string Strings::Get(const std::string_view key) const {
    if (const std::string* text = Find(_state->language, key)) {
        return *text;
    }
    if (const std::string* english = Find(kEnglish, key)) {
        const std::string warning = _state->language + ":" + std::string(key);
        // The insert succeeds only the first time for a pair such as "de:level.complete", so a
        // text fetched over and over warns once, across all copies.
        if (_state->warned.insert(warning).second) {
            engine::Log::Warning(
                fmt::format("No \"{}\" text for \"{}\"; showing the English one.", _state->language, key));
        }
        return *english;
    }
    return std::string(key);
}

std::string Strings::GetOr(const std::string_view key, const std::string_view fallback) const {
    // English decides whether a key exists, so one found only in another language's table still
    // gives the fallback.
    return Find(kEnglish, key) ? Get(key) : std::string(fallback);
}

std::string Strings::Translated(const std::string_view prefix, const std::string_view english) const {
    const auto table = _tables.find(kEnglish);
    if (table != _tables.end() && !english.empty()) {
        // Keys are sorted, so those sharing the prefix lie together and the walk can stop at the
        // first that lacks it. If two have the same English words, the first in key order wins.
        for (auto it = table->second.lower_bound(prefix); it != table->second.end() && it->first.starts_with(prefix);
             ++it) {
            if (it->second == english) {
                return Get(it->first);
            }
        }
    }
    return std::string(english);
}

std::string Strings::FormatWith(const std::string_view key,
                                const fmt::dynamic_format_arg_store<fmt::format_context>& args) const {
    const std::string pattern = Get(key);
    try {
        return fmt::vformat(pattern, args);
    } catch (const fmt::format_error&) {
        // The content check keeps placeholders whole; a table built in code may not.
        return pattern;
    }
}

std::string Strings::LanguageOfLocale(const std::string_view locale) {
    // "de_DE.UTF-8" is cut to "de_DE" and then to "de". Where no separator is found, substr takes
    // the whole text.
    const std::string_view tag = locale.substr(0, locale.find_first_of(".@"));
    const std::string_view primary = tag.substr(0, tag.find_first_of("_-"));
    std::string lower;
    for (const char c : primary) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Portugal's Portuguese reads the Brazilian texts as the nearest.
    if (lower == "pt") {
        return "pt-BR";
    }
    const bool spoken = std::find(std::begin(kLanguages), std::end(kLanguages), lower) != std::end(kLanguages);
    return spoken ? lower : std::string();
}

std::string Strings::FirstSpoken(const std::string_view locales) {
    std::size_t start = 0;
    while (start <= locales.size()) {
        // A missing colon makes the end the text's length, and the next start then lies beyond it
        // and ends the loop. "ja_JP:de" yields nothing for its first piece, then "de".
        const std::size_t end = std::min(locales.find(':', start), locales.size());
        if (std::string language = LanguageOfLocale(locales.substr(start, end - start)); !language.empty()) {
            return language;
        }
        start = end + 1;
    }
    return std::string(kEnglish);
}

// The last two digits keep the teens apart: 22 is "few" in Polish, Russian and Ukrainian, but 12
// is "many". For 21, Russian and Ukrainian say "one" while Polish says "many". The sign is dropped
// first because the remainder of a negative number is negative.
std::string_view Strings::PluralForm(const std::string_view language, long long count) {
    count = count < 0 ? -count : count;
    const long long last = count % 10;
    const long long lastTwo = count % 100;
    const bool few = last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14);
    if (language == "pl") {
        return count == 1 ? "one" : few ? "few" : "many";
    }
    if (language == "ru" || language == "uk") {
        return last == 1 && lastTwo != 11 ? "one" : few ? "few" : "many";
    }
    return count == 1 ? "one" : "many";
}

std::string Strings::Count(const std::string_view key, const long long count) const {
    const std::string base(key);
    std::string form = base + "." + std::string(PluralForm(_state->language, count));
    // A language that does not tell "few" apart from "many" keeps one text for both.
    if (form.ends_with(".few") && !Find(_state->language, form)) {
        form = base + ".many";
    }
    // The count goes in with its sign, although the form was chosen without it.
    return Format(form, count);
}

}  // namespace Pellworth
