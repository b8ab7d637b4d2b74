// SPDX-License-Identifier: MIT
#include "framework/ProfilePmBase.hpp"

#include "engine/core/LogCapture.hpp"
#include "engine/core/RecordingPreferenceStore.hpp"
#include "engine/scene/Scene.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tamber::Profile {
namespace {

using ::testing::ElementsAre;

// Every record the base makes is counted, so a test can tell that each one was disposed exactly once.
struct RecordBook {
    // Also the source of record numbers: the constructor increments it first, so the first record
    // of a test is number 1.
    int created = 0;
    std::map<int, int> disposals;  // record number -> how often disposed
    // Filled by the destructor, so a record that was dropped without Dispose leaves its number
    // here.
    std::map<int, int> destroyedUndisposed;

    bool AllDisposedOnce() const {
        // A record that was never disposed has no entry in disposals, so the sizes differ: two
        // made and only number 1 disposed gives 1 against 2. With no records made, 0 equals 0 and
        // the check passes.
        if (static_cast<int>(disposals.size()) != created || !destroyedUndisposed.empty()) {
            return false;
        }
        for (const auto& [number, count] : disposals) {
            // Matching sizes alone would let a double disposal through, so each count is checked
            // as well.
            if (count != 1) {
                return false;
            }
        }
        return true;
    }
};

// Records take no constructor arguments, so they reach the current test's book through this
// pointer. It must be set before the first record is made, because the constructor uses it
// unchecked.
RecordBook* gBook = nullptr;

class GarageProfile final : public engine::IDisposable {
public:
    GarageProfile() : number(++gBook->created) {}
    // A copy would carry the same number and blur which object was disposed, so copying is ruled
    // out.
    GarageProfile(const GarageProfile&) = delete;
    GarageProfile& operator=(const GarageProfile&) = delete;
    ~GarageProfile() override {
        if (!disposed) {
            ++gBook->destroyedUndisposed[number];
        }
    }
    // Counts each call without guarding against repeats, so a second Dispose shows up as 2 in the
    // book.
    void Dispose() override {
        disposed = true;
        ++gBook->disposals[number];
    }

    int number;
    bool disposed = false;
    // These defaults differ from the presenter's 1 and grey, so values taken from an unfilled
    // record would be visible in the journal.
    int cars = 3;
    std::string colour = "red";
};

void to_json(engine::JsonDocument& json, const GarageProfile& profile) {
    json = engine::JsonDocument{{"cars", profile.cars}, {"colour", profile.colour}};
}

void from_json(const engine::JsonDocument& json, GarageProfile& profile) {
    // Both members have to be present with the right type; the unreadable texts further down break
    // one or the other. Filling happens on the record, so a failure here leaves the presenter's
    // own fields alone.
    json.at("cars").get_to(profile.cars);
    json.at("colour").get_to(profile.colour);
}

class GaragePm final : public ProfilePmBase<GarageProfile> {
public:
    explicit GaragePm(std::vector<std::string>& journal) : _journal(journal) {}

    int cars = 1;
    std::string colour = "grey";

    void Save() { SaveProfile(); }

protected:
    std::string ProfileName() const override { return "garage"; }
    // Writes the presenter's fields, not the record's, so the entry also shows whether
    // ParseProfile ran first.
    void OnLoaded() override { _journal.push_back("OnLoaded " + std::to_string(cars) + " " + colour); }
    void ParseProfile(GarageProfile& profile) override {
        // The record has to be still undisposed while its values are copied out.
        EXPECT_FALSE(profile.disposed);
        _journal.push_back("ParseProfile " + std::to_string(profile.cars) + " " + profile.colour);
        cars = profile.cars;
        colour = profile.colour;
        _parsed = &profile;
    }
    // The reverse of ParseProfile: the presenter's current values go into the record that is to be
    // stored.
    void OverwriteProfile(GarageProfile& profile) override {
        profile.cars = cars;
        profile.colour = colour;
    }

private:
    std::vector<std::string>& _journal;
    const GarageProfile* _parsed = nullptr;
};

class ProfilePmBaseTest : public ::testing::Test {
protected:
    ProfilePmBaseTest() { gBook = &book; }
    ~ProfilePmBaseTest() override {
        // The test body's locals, presenters included, are gone by now, so each test also checks
        // that its records were disposed exactly once.
        EXPECT_TRUE(book.AllDisposedOnce()) << book.created << " records made";
        gBook = nullptr;
    }

    engine::RecordingPreferenceStore& store() {
        // Casting to a reference throws if the scene holds another kind of store, so a wrong setup
        // fails at once.
        return dynamic_cast<engine::RecordingPreferenceStore&>(*scene.services().preferences);
    }

    std::shared_ptr<GaragePm> Loaded() {
        auto presenter = std::make_shared<GaragePm>(journal);
        // Tests read the journal straight after this returns, so they rely on loading being
        // finished within Init.
        presenter->Init();
        return presenter;
    }

    RecordBook book;
    engine::Scene scene;
    std::vector<std::string> journal;
};

TEST_F(ProfilePmBaseTest, WithNothingStoredThePresenterKeepsItsDefaults) {
    // The cast gives the three list elements one type, without which the braced list cannot be
    // deduced. The null case must come first, because the store keeps its entry from one round to
    // the next.
    for (const char* stored : {static_cast<const char*>(nullptr), "", "null"}) {
        SCOPED_TRACE(stored ? stored : "no entry");
        journal.clear();
        if (stored) {
            store().SetString("garage", stored);
        }
        // Capturing starts before the presenter loads; otherwise messages from Init would be
        // missed.
        engine::LogCapture log;
        const auto presenter = Loaded();
        EXPECT_THAT(journal, ElementsAre("OnLoaded 1 grey"));
        EXPECT_THAT(log.lines(), ::testing::IsEmpty());
        presenter->Dispose();
    }
}

TEST_F(ProfilePmBaseTest, AStoredProfileIsParsedOnceThenLoaded) {
    store().SetString("garage", R"({"cars":7,"colour":"blue"})");
    const auto presenter = Loaded();
    EXPECT_THAT(journal, ElementsAre("ParseProfile 7 blue", "OnLoaded 7 blue"));
    EXPECT_EQ(book.created, 1);
    // Indexing a missing number yields 0, so a record that was not disposed fails here too.
    EXPECT_EQ(book.disposals[1], 1) << "the record is disposed before OnLoaded";
}

TEST_F(ProfilePmBaseTest, SavedValuesComeBackInANewPresenter) {
    const auto first = Loaded();
    first->cars = 12;
    first->colour = "green";
    first->Save();
    // The text is compared exactly, so member order and spacing count as well as the values.
    EXPECT_EQ(store().GetString("garage"), R"({"cars":12,"colour":"green"})");
    EXPECT_EQ(store().saveRequests(), 1);
    first->Dispose();

    journal.clear();
    const auto second = Loaded();
    EXPECT_THAT(journal, ElementsAre("ParseProfile 12 green", "OnLoaded 12 green"));
    // A new presenter starts at 1, so 12 can only have come from the store.
    EXPECT_EQ(second->cars, 12);
}

TEST_F(ProfilePmBaseTest, UnreadableTextIsKeptAsideAndTheDefaultsStay) {
    // Each text fails in its own way: cut short, an array, a wrong type, a missing member, a bare
    // number, and a colour nested 100,000 arrays deep, whose brackets balance but which is no
    // string.
    const std::string unreadable[] = {
        "{\"cars\":",
        "[1, 2]",
        R"({"cars":"many","colour":"blue"})",
        R"({"colour":"blue"})",
        "42",
        R"({"cars":7,"colour":)" + std::string(100'000, '[') + std::string(100'000, ']') + "}",
    };
    for (const std::string& text : unreadable) {
        // The last text is over 200,000 characters long, so only its beginning goes into the
        // trace.
        SCOPED_TRACE(text.substr(0, 40));
        journal.clear();
        store().SetString("garage", text);
        engine::LogCapture log;
        const auto presenter = Loaded();

        EXPECT_THAT(journal, ElementsAre("OnLoaded 1 grey"));
        // Asserted rather than expected, because the next lines index the first entry.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Error);
        EXPECT_THAT(log.lines()[0].text, ::testing::HasSubstr("garage"));
        // Compared with this round's text, so each failure must replace the copy left by the round
        // before.
        EXPECT_EQ(store().GetString("garage.corrupt"), text);
        presenter->Dispose();
    }
}

}  // namespace
}  // namespace Tamber::Profile
