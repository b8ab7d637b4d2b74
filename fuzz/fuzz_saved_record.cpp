// SPDX-License-Identifier: MIT
// Saved progress is the one file a player's machine hands back to the game between runs, and it can
// be cut short by a crash, edited by hand or left over from another version. This program feeds
// arbitrary text as that saved record to every reader of it: the record itself, the progress store
// that loads it at start, and the profile base that presenters keep their profiles with. An
// unreadable record is an expected outcome (PlayerDataError, or the store keeping the text aside);
// a crash, a leak, undefined behaviour, any other exception or a broken promise below is a fault.
#include "FuzzReport.hpp"
#include "app/DataModelsPM.hpp"
#include "engine/core/IDisposable.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/LogLevel.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/rx/ReactiveProperty.hpp"
#include "engine/scene/Scene.hpp"
#include "framework/ProfilePmBase.hpp"
#include "framework/ReactiveTrigger.hpp"
#include "model/PlayerData.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

using Pellworth::DataModelsPM;
using Pellworth::PlayerData;
using Pellworth::PlayerDataError;

[[noreturn]] void Broken(const std::string& promise, std::string_view text) {
    Pellworth::fuzz::FuzzReport::Broken(promise, text);
}

bool SameRecord(const PlayerData& a, const PlayerData& b) {
    return a.level == b.level && a.levelCounter == b.levelCounter && a.coins == b.coins;
}

std::optional<PlayerData> Read(std::string_view text) {
    try {
        return PlayerData::FromJson(text);
    } catch (const PlayerDataError&) {
        return std::nullopt;
    }
}

// What the reader accepts, the game writes back and reads again as the same progress.
void CheckRecord(std::string_view text, const std::optional<PlayerData>& read) {
    if (!read) {
        return;
    }
    const std::string written = read->ToJson();
    if (!SameRecord(PlayerData::FromJson(written), *read)) {
        Broken("the record reads back differently after it is written: " + written, text);
    }
}

// Whatever was saved, the progress store starts the game from a readable record, publishes its
// values, writes it back at once and keeps unreadable text aside exactly as it was.
void CheckProgressStore(engine::Scene& scene, std::string_view text) {
    const std::shared_ptr<engine::PreferenceStore> store = engine::PreferenceStore::OpenInMemory();
    store->SetString(DataModelsPM::kSavedKey, text);
    // The store is what the game reads from, so its answer is the text the progress store sees.
    const std::string stored = store->GetString(DataModelsPM::kSavedKey);
    scene.services().preferences = store;

    const DataModelsPM::ctx context{
        .content = nullptr,
        .playerData = std::make_shared<engine::ReactiveProperty<std::shared_ptr<PlayerData>>>(),
        ._levelIndex = std::make_shared<engine::ReactiveProperty<int>>(),
        .levelCounter = std::make_shared<engine::ReactiveProperty<int>>(),
        .saveGame = std::make_shared<Tamber::Reactive::ReactiveTrigger>(),
        .shopCurrencyAmount = std::make_shared<engine::ReactiveProperty<int>>(),
        .roundCounter = std::make_shared<engine::ReactiveProperty<int>>(),
    };
    const auto progress = std::make_shared<DataModelsPM>(context);

    const std::optional<PlayerData> read = stored.empty() ? PlayerData{} : Read(stored);
    const PlayerData expected = read.value_or(PlayerData{});
    const PlayerData published{.level = context._levelIndex->Value(),
                               .levelCounter = context.levelCounter->Value(),
                               .coins = context.shopCurrencyAmount->Value()};
    if (!SameRecord(published, expected)) {
        Broken("the progress store publishes other values than the saved record holds", text);
    }
    if (!context.playerData->Value() || !SameRecord(*context.playerData->Value(), expected)) {
        Broken("the progress store's shared record differs from the saved record", text);
    }
    const std::string rewritten = store->GetString(DataModelsPM::kSavedKey);
    if (rewritten != expected.ToJson()) {
        Broken("the progress store wrote back \"" + rewritten + "\"", text);
    }
    // Text read whole is never kept aside; text that was not, or whose numbers were held in range,
    // is kept aside exactly as it was.
    const bool heldInRange = read && !stored.empty() && !PlayerData::Read(stored).outOfRange.empty();
    if (read && !heldInRange) {
        if (store->HasKey(DataModelsPM::kCorruptKey)) {
            Broken("readable progress was kept aside as unreadable", text);
        }
    } else if (store->GetString(DataModelsPM::kCorruptKey) != stored) {
        Broken(heldInRange ? "progress held in range was not kept aside exactly"
                           : "unreadable progress was not kept aside exactly",
               text);
    }
    progress->Dispose();
}

// A profile holding the progress record, with the profile base's bookkeeping of every record it
// makes: each must be disposed exactly once, whatever the text.
struct ProfileBook {
    int created = 0;
    int disposed = 0;
};

class ProgressProfile final : public engine::IDisposable {
public:
    ProgressProfile() { ++Book().created; }
    ProgressProfile(const ProgressProfile&) = delete;
    ProgressProfile& operator=(const ProgressProfile&) = delete;
    ~ProgressProfile() override = default;

    void Dispose() override { ++Book().disposed; }

    static ProfileBook& Book() {
        static ProfileBook book;
        return book;
    }

    PlayerData data;
};

void to_json(engine::JsonDocument& json, const ProgressProfile& profile) {
    json = engine::Json::Parse(profile.data.ToJson());
}

void from_json(const engine::JsonDocument& json, ProgressProfile& profile) {
    profile.data = PlayerData::FromJson(engine::Json::ToText(json));
}

class ProgressProfilePm final : public Tamber::Profile::ProfilePmBase<ProgressProfile> {
public:
    static constexpr const char* kName = "progress";

    std::optional<PlayerData> parsed;
    bool loaded = false;

    void Save() { SaveProfile(); }

protected:
    std::string ProfileName() const override { return kName; }
    void OnLoaded() override { loaded = true; }
    void ParseProfile(ProgressProfile& profile) override { parsed = profile.data; }
    void OverwriteProfile(ProgressProfile& profile) override { profile.data = parsed.value_or(PlayerData{}); }
};

void CheckProfileBase(engine::Scene& scene, std::string_view text) {
    const std::shared_ptr<engine::PreferenceStore> store = engine::PreferenceStore::OpenInMemory();
    store->SetString(ProgressProfilePm::kName, text);
    const std::string stored = store->GetString(ProgressProfilePm::kName);
    const std::optional<PlayerData> read = Read(stored);
    scene.services().preferences = store;

    ProfileBook& book = ProgressProfile::Book();
    book = ProfileBook{};
    const auto presenter = std::make_shared<ProgressProfilePm>();
    presenter->Init();
    if (!presenter->loaded) {
        Broken("the profile base did not finish loading", text);
    }
    if (book.created != book.disposed) {
        Broken("the profile base made " + std::to_string(book.created) + " records and disposed " +
                   std::to_string(book.disposed) + " times",
               text);
    }
    const std::string corruptKey = std::string(ProgressProfilePm::kName) + ".corrupt";
    if (presenter->parsed) {
        if (!read || !SameRecord(*presenter->parsed, *read)) {
            Broken("the profile base took values the progress record does not hold", text);
        }
        if (store->HasKey(corruptKey)) {
            Broken("a parsed profile was kept aside as unreadable", text);
        }
    } else if (store->HasKey(corruptKey)) {
        if (store->GetString(corruptKey) != stored) {
            Broken("an unreadable profile was not kept aside exactly", text);
        }
    } else {
        // Only a first run (nothing stored, or a stored null) leaves no record and nothing aside.
        const auto json = engine::Json::TryParse(stored);
        if (!stored.empty() && !(json && json->is_null())) {
            Broken("a stored profile was neither parsed nor kept aside", text);
        }
    }

    // What the presenter saves, the next run's presenter loads back unchanged.
    presenter->Save();
    const auto next = std::make_shared<ProgressProfilePm>();
    next->Init();
    if (!next->parsed || !SameRecord(*next->parsed, presenter->parsed.value_or(PlayerData{}))) {
        Broken("the saved profile loads back differently: " + store->GetString(ProgressProfilePm::kName), text);
    }
    if (book.created != book.disposed) {
        Broken("saving and loading again left a record undisposed", text);
    }
    next->Dispose();
    presenter->Dispose();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    Pellworth::fuzz::FuzzReport::Open("fuzz_saved_record");
    // Unreadable progress logs a line per input; only errors reach the console.
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<PlayerData> read = Read(text);
    CheckRecord(text, read);

    engine::Scene scene;
    CheckProgressStore(scene, text);
    CheckProfileBase(scene, text);
    return 0;
}
