// SPDX-License-Identifier: MIT
// The garage through the real game binary: a purchase as the player makes it, what the next run
// finds, and a run killed at any moment around the purchase.

#include "engine/core/Json.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/TempFolder.hpp"
#include "support/HeadlessGame.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace Pellworth::test {
namespace {

using engine::test::TempFolder;

constexpr const char* kRich = R"({"level":3,"levelCounter":3,"coins":100})";
constexpr const char* kBuyThePickup = R"({"steps": [
    {"until": {"state": "START", "max_frames": 10}},
    {"click": "garage"}, {"wait": 2}, {"click": "garageItem1"}, {"wait": 2}]})";

int Coins(const std::string& saved) { return engine::Json::Parse(saved).value("coins", -1); }

// The texts the layout event shows for one widget, the last time it was listed.
std::string LastShownText(const HeadlessGame::Result& result, const std::string& widget) {
    std::string text;
    for (const auto& layout : result.Events("layout")) {
        for (const auto& item : layout["items"]) {
            if (item.value("name", "") == widget && item.contains("text")) {
                text = item["text"].get<std::string>();
            }
        }
    }
    return text;
}

TEST(Garage, APurchaseIsTracedSavedAndFoundByTheNextRunWithTheCoinsSpentOnce) {
    const HeadlessGame game;
    game.SaveProgress(kRich);
    const auto bought = game.Run(kBuyThePickup);
    ASSERT_EQ(bought.exitCode, 0) << bought.errors;
    const auto purchases = bought.Events("purchase");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]["item"], 1);
    EXPECT_EQ(purchases[0]["price"], 40);
    EXPECT_EQ(purchases[0]["coins"], 60);
    ASSERT_FALSE(bought.Events("haptic").empty());
    EXPECT_EQ(bought.Events("haptic").back()["kind"], "success");
    EXPECT_EQ(bought.Events("haptic").back()["frame"], purchases[0]["frame"]) << "felt and heard in its frame";
    EXPECT_EQ(LastShownText(bought, "garageItem1State"), "CHOSEN");

    // The same press again in the next run chooses what is owned and spends nothing.
    const auto again = game.Run(kBuyThePickup);
    ASSERT_EQ(again.exitCode, 0) << again.errors;
    EXPECT_TRUE(again.Events("purchase").empty());
    EXPECT_EQ(again.End()["coins"], 60);
    EXPECT_EQ(LastShownText(again, "garageItem1State"), "CHOSEN") << "the garage shows the pickup as the player's";
    EXPECT_EQ(LastShownText(again, "balanceAmount"), "60");
    EXPECT_EQ(Coins(game.SavedProgress()), 60);
    const auto store = engine::PreferenceStore::Open(game.dataFolder() / "prefs.sqlite3");
    EXPECT_EQ(store->GetString("garage"), R"({"owned":[0,1],"chosen":1})");
}

TEST(Garage, ACarTheCoinsDoNotCoverOnlyShakesWithAWarning) {
    const HeadlessGame game;
    game.SaveProgress(kRich);
    const auto result = game.Run(R"({"steps": [
        {"until": {"state": "START", "max_frames": 10}},
        {"click": "garage"}, {"wait": 2}, {"click": "garageItem7"}, {"wait": 2}]})");
    ASSERT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_TRUE(result.Events("purchase").empty());
    ASSERT_FALSE(result.Events("haptic").empty());
    EXPECT_EQ(result.Events("haptic").back()["kind"], "warning");
    EXPECT_EQ(result.End()["coins"], 100);
}

// The game started on its own, buying the pickup; killed when told.
class BuyingRun final {
public:
    BuyingRun(const std::filesystem::path& data, const std::filesystem::path& work) {
        const auto script = work / "script.json";
        TempFolder::WriteFile(script, kBuyThePickup);
        _trace = work / "trace.jsonl";
        _child = ::fork();
        if (_child == 0) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDOUT_FILENO);
            ::dup2(quiet, STDERR_FILENO);
            ::execl(CONVOY_BINARY, CONVOY_BINARY, "--headless", "--script", script.c_str(), "--trace", _trace.c_str(),
                    "--data-dir", data.c_str(), "--content", CONVOY_SOURCE_CONTENT_DIR, static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~BuyingRun() { Kill(); }
    BuyingRun(const BuyingRun&) = delete;
    BuyingRun& operator=(const BuyingRun&) = delete;

    bool Traced(const std::string& text) const {
        return std::filesystem::exists(_trace) && TempFolder::ReadFile(_trace).find(text) != std::string::npos;
    }
    // True when the run was still going and was killed, false when it had already ended.
    bool Kill() {
        if (_child <= 0) {
            return false;
        }
        ::kill(_child, SIGKILL);
        int status = 0;
        ::waitpid(_child, &status, 0);
        _child = 0;
        return WIFSIGNALED(status);
    }

private:
    pid_t _child = 0;
    std::filesystem::path _trace;
};

// However the game ends around a purchase, the next start finds the coins and the car together:
// the old balance and no pickup, or the balance less its price and the pickup owned.
TEST(Garage, ARunKilledAtAnyMomentAroundAPurchaseLeavesCoinsAndCarTogether) {
    // How long a run takes to its purchase, so the kills fall before, during and after it.
    std::chrono::microseconds toPurchase{0};
    {
        const HeadlessGame timing;
        timing.SaveProgress(kRich);
        const TempFolder work;
        const auto start = std::chrono::steady_clock::now();
        BuyingRun run(timing.dataFolder(), work.path());
        while (!run.Traced("\"purchase\"") && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        toPurchase = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        ASSERT_TRUE(run.Traced("\"purchase\"")) << "the run never bought the pickup";
    }
    std::mt19937 random(20270103);
    std::uniform_int_distribution<std::int64_t> moment(toPurchase.count() / 2, toPurchase.count() * 3 / 2);
    for (int attempt = 0; attempt < 12; ++attempt) {
        const auto wait = std::chrono::microseconds(moment(random));
        SCOPED_TRACE(std::to_string(wait.count()) + " us after the start");
        const HeadlessGame game;
        game.SaveProgress(kRich);
        const TempFolder work;
        {
            BuyingRun run(game.dataFolder(), work.path());
            std::this_thread::sleep_for(wait);
            run.Kill();
        }
        const auto store = engine::PreferenceStore::Open(game.dataFolder() / "prefs.sqlite3");
        const int coins = Coins(store->GetString("saved"));
        const std::string garage = store->GetString("garage");
        const bool owned = garage.find("[0,1]") != std::string::npos;
        EXPECT_TRUE((coins == 100 && !owned) || (coins == 60 && owned)) << "coins " << coins << ", garage " << garage;
    }
}

}  // namespace
}  // namespace Pellworth::test
