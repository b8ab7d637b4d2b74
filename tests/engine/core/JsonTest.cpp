// SPDX-License-Identifier: MIT
#include "engine/core/Json.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace engine {
namespace {

// Pins down what the JSON layer reads, refuses and writes. Texts go through Json::Parse, which
// throws JsonError, and Json::TryParse, which gives an empty optional for the same bad input, so
// the refusal tests try both. ToText turns a document back into text and shows what was read.
// Three helpers build texts too large to write out, for the bounds on depth and member count.
// FindMember and AsInt32 are then checked on parsed documents.
TEST(Json, ToTextIsCompactAndKeepsMemberOrder) {
    JsonDocument progress;
    progress["level"] = 0;
    progress["levelCounter"] = 0;
    progress["coins"] = 0;
    EXPECT_EQ(Json::ToText(progress), R"({"level":0,"levelCounter":0,"coins":0})");

    // The names are deliberately not in alphabetical order, at both levels, so a document that
    // sorted its members would fail here.
    const std::string written = R"({"zebra":[1,2,{"b":null,"a":true}],"apple":"é","m":-1.5})";
    EXPECT_EQ(Json::ToText(Json::Parse(" {\n \"zebra\" : [1, 2, {\"b\": null, \"a\": true}],\t\"apple\": \"é\", "
                                       "\"m\": -1.5 }\n")),
              written);
}

TEST(Json, ToTextRefusesTextThatIsNotUtf8) {
    // The bytes 0xFF and 0xFE never occur in UTF-8. The string goes straight into a document
    // without being parsed, so the refusal has to come from ToText.
    EXPECT_THROW(Json::ToText(JsonDocument(std::string("\xff\xfe"))), JsonError);
}

TEST(Json, BadTextIsAnErrorWithTheParsersMessage) {
    // Near misses as well as nonsense: trailing commas, single quotes, a cut-off literal, a second
    // value after the first, and text that is empty or only spaces.
    const char* cases[] = {"", "   ", "{", "[1,]", "{'a':1}", "nul", "1 2", "{\"a\":1,}", "\"unterminated"};
    for (const auto* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Json::TryParse(text).has_value());
        try {
            Json::Parse(text);
            // Reached only if Parse returns. Without it, a text that was wrongly accepted would
            // pass this test unnoticed.
            ADD_FAILURE() << "no JsonError";
        } catch (const JsonError& error) {
            EXPECT_NE(std::string(error.what()).find("parse error"), std::string::npos) << error.what();
        }
    }
}

TEST(Json, TryParseGivesTheDocument) {
    const auto document = Json::TryParse(R"({"b":1,"a":[true]})");
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(Json::ToText(*document), R"({"b":1,"a":[true]})");
    // A view that is not NUL-terminated ends where the view ends.
    const std::string_view prefix = std::string_view("[1]garbage").substr(0, 3);
    // The view covers "[1]" while the characters behind it go on with "garbage". A parser that
    // read on to the NUL would refuse the text.
    EXPECT_EQ(Json::Parse(prefix), JsonDocument::array({1}));
}

// Writes open depth times, then inner once, then close depth times: "[", "1", "]" and 2 give
// "[[1]]". An empty close leaves the text unclosed, and an opening piece such as "0," makes a flat
// list.
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += open;
    }
    text += inner;
    for (int i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

// Gives each member a name of its own, so count is also the number of distinct members: 2 gives
// {"m0":0,"m1":0}.
std::string ObjectOfMembers(std::size_t count) {
    std::string text = "{";
    for (std::size_t i = 0; i < count; ++i) {
        text += (i == 0 ? "\"m" : ",\"m") + std::to_string(i) + "\":0";
    }
    return text + "}";
}

// Adds up many members over the whole text but only one in each object, to show that the member
// bound is counted per object: 2 gives [{"a":0},{"a":0}].
std::string ArrayOfObjects(std::size_t count) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) {
        text += i == 0 ? R"({"a":0})" : R"(,{"a":0})";
    }
    return text + "]";
}

// Text past the bounds must be refused by both ways of reading, with a message that names the
// bound, and without crashing however far past it goes.
TEST(Json, TextPastTheBoundsIsRefusedNamingTheBound) {
    // The depth passed to Nested leaves room for what inner adds. For objects, 63 wraps and the
    // inner {} make 64 levels; for the mixed case, 31 pairs make 62 and the inner object and array
    // make 64. One more wrap must be refused. Brackets and colons inside strings are there because
    // they must not count as levels or members, even after an escaped quote.
    const struct {
        const char* what;
        std::string text;
        const char* named;  // null: the text is read
    } cases[] = {
        {"arrays 64 deep", Nested("[", "1", "]", Json::kMaxDepth), nullptr},
        {"objects 64 deep", Nested("{\"a\":", "{}", "}", Json::kMaxDepth - 1), nullptr},
        {"arrays and objects 64 deep", Nested("[{\"a\":", R"({"b":[]})", "}]", Json::kMaxDepth / 2 - 1), nullptr},
        {"arrays 65 deep", Nested("[", "1", "]", Json::kMaxDepth + 1), "nested deeper than 64 levels"},
        {"objects 65 deep", Nested("{\"a\":", "{}", "}", Json::kMaxDepth), "nested deeper than 64 levels"},
        {"saved progress 100,000 deep", R"({"level":1,"x":)" + Nested("[", "", "]", 100'000) + "}",
         "nested deeper than 64 levels"},
        {"100,000 deep and never closed", Nested("[", "", "", 100'000), "nested deeper than 64 levels"},
        {"brackets inside a string", "[\"" + Nested("[{", R"(\"}]\\)", "", 200) + "\"]", nullptr},
        {"brackets inside a key", "{\"" + std::string(200, '[') + "\":1}", nullptr},
        {"an object of 1024 members", ObjectOfMembers(Json::kMaxMembers), nullptr},
        {"an object of 1025 members", ObjectOfMembers(Json::kMaxMembers + 1), "more than 1024 members"},
        {"colons inside strings", "{\"a\":\"" + std::string(5000, ':') + "\"}", nullptr},
        {"many small objects side by side", ArrayOfObjects(20'000), nullptr},
        {"a long flat array", "[" + Nested("0,", "0", "", 200'000) + "]", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.named) {
            EXPECT_TRUE(Json::TryParse(c.text).has_value());
            EXPECT_NO_THROW(Json::Parse(c.text));
            continue;
        }
        EXPECT_FALSE(Json::TryParse(c.text).has_value());
        try {
            Json::Parse(c.text);
            ADD_FAILURE() << "no JsonError";
        } catch (const JsonError& error) {
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
    }
}

TEST(Json, FindMemberPrefersTheExactNameThenTheFirstCaselessOne) {
    const auto object = Json::Parse(R"({"Coins":1,"coins":2,"COINS":3,"needCarCount":4,"":5,"Élan":6})");
    // Sits in the table as the number stored under the wanted member, so the value tells which of
    // the three spellings of "coins" was found.
    struct Case {
        const char* name;
        std::optional<int> expected;  // nullopt: no member
    };
    const Case cases[] = {
        {"coins", 2},
        {"COINS", 3},
        {"cOiNs", 1},  // no exact match: the first one in document order
        {"needcarcount", 4},
        {"NEEDCARCOUNT", 4},
        {"", 5},
        {"Élan", 6},
        {"élan", std::nullopt},  // only ASCII letters fold
        {"coin", std::nullopt},
        {"coins ", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto* member = Json::FindMember(object, c.name);
        if (c.expected) {
            // ASSERT stops the test here, because the next line dereferences the pointer.
            ASSERT_NE(member, nullptr);
            EXPECT_EQ(*member, *c.expected);
        } else {
            EXPECT_EQ(member, nullptr);
        }
    }

    EXPECT_EQ(Json::FindMember(object, "coins"), &object["coins"]);  // a pointer into the document
}

TEST(Json, FindMemberOfSomethingElseIsNull) {
    // An array that holds a matching object is among these: the search must not look into
    // elements. An empty object has nothing to find.
    for (const auto* text : {R"([{"coins":1}])", R"("coins")", "null", "3", "{}"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Json::FindMember(Json::Parse(text), "coins"), nullptr);
    }
}

TEST(Json, AsInt32TakesOnlyIntegersThatFit) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> expected;
    };
    // The rows sit on both sides of each limit: 2147483647 is taken and 2147483648 is not.
    // 4294967296 is 2 to the power 32 and would become 0 if it were cut to 32 bits. 1.0 and 1e2
    // are whole numbers but are written as floating point, so they are refused too.
    const Case cases[] = {
        {"0", 0},
        {"-0", 0},
        {"17", 17},
        {"-3", -3},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"4294967296", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"-9223372036854775808", std::nullopt},
        {"1.0", std::nullopt},
        {"1e2", std::nullopt},
        {"2.5", std::nullopt},
        {"\"5\"", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"[1]", std::nullopt},
        {"{\"a\":1}", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Json::AsInt32(Json::Parse(c.text)), c.expected);
    }
}

}  // namespace
}  // namespace engine
