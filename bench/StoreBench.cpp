// SPDX-License-Identifier: MIT
// What one progress write costs the main thread, as the game saves on every coin and level load:
// the game's own store against a plain write of the same text that waits for the disk
// (write + fdatasync), measured in the same run. Prints p50, p99 and max of single writes in
// microseconds; the target is a p99 under 1 ms. Run it from a folder on the disk in question.
#include "engine/platform/PreferenceStore.hpp"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kWrites = 2000;

// A folder on the disk the game keeps its data on, not a memory file system. CONVOY_STORE_BENCH_DIR
// names one to use and keep instead, so that a second run starts on the store the first one left,
// as the game's next start does.
class BenchFolder {
public:
    BenchFolder() {
        if (const char* kept = std::getenv("CONVOY_STORE_BENCH_DIR"); kept != nullptr && *kept != '\0') {
            path = kept;
            _keep = true;
            std::filesystem::create_directories(path);
            return;
        }
        std::string pattern = (std::filesystem::current_path() / "convoy-store-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        path = pattern;
    }
    ~BenchFolder() {
        if (!_keep) {
            std::filesystem::remove_all(path);
        }
    }
    std::filesystem::path path;

private:
    bool _keep = false;
};

std::string Progress(int i) {
    return R"({"level":)" + std::to_string(i % 30) + R"(,"levelCounter":)" + std::to_string(i) + R"(,"coins":)" +
           std::to_string(i * 10) + "}";
}

struct Spread {
    double p50 = 0.0;
    double p99 = 0.0;
    double max = 0.0;
};

Spread SpreadOf(std::vector<double> micros) {
    std::sort(micros.begin(), micros.end());
    return {micros[micros.size() / 2], micros[micros.size() * 99 / 100], micros.back()};
}

double Time(const std::function<void()>& write) {
    const auto start = std::chrono::steady_clock::now();
    write();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// The two kinds of write take turns, so both meet the same disk and the same load.
void BM_ProgressWrite(benchmark::State& state) {
    const BenchFolder folder;
    const auto store = engine::PreferenceStore::Open(folder.path / "prefs.sqlite3");
    const int file = ::open((folder.path / "saved.json").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<double> game;
    std::vector<double> durable;
    for (auto _ : state) {
        for (int i = 0; i < kWrites; ++i) {
            const std::string text = Progress(i);
            game.push_back(Time([&] { store->SetString("saved", text); }));
            durable.push_back(Time([&] {
                if (::pwrite(file, text.data(), text.size(), 0) < 0 || ::fdatasync(file) != 0) {
                    std::abort();
                }
            }));
        }
    }
    ::close(file);
    const Spread ours = SpreadOf(game);
    const Spread disk = SpreadOf(durable);
    state.counters["game_p50_us"] = ours.p50;
    state.counters["game_p99_us"] = ours.p99;
    state.counters["game_max_us"] = ours.max;
    state.counters["fdatasync_p50_us"] = disk.p50;
    state.counters["fdatasync_p99_us"] = disk.p99;
    state.counters["p99_ratio"] = ours.p99 / disk.p99;
}
BENCHMARK(BM_ProgressWrite)->Iterations(1)->Unit(benchmark::kMillisecond);

// The store's writes alone, a level's-end checkpoint every 50 and the store closed at the end, as in
// a session of play and its quit: run it under `strace -f -e trace=execve,fsync,fdatasync` (with
// --benchmark_filter=BM_StoreWritesAlone) to see that no sync is made on the main thread, only on
// the store's background threads.
void BM_StoreWritesAlone(benchmark::State& state) {
    const BenchFolder folder;
    for (auto _ : state) {
        const auto store = engine::PreferenceStore::Open(folder.path / "prefs.sqlite3");
        for (int i = 0; i < kWrites; ++i) {
            store->SetString("saved", Progress(i));
            if (i % 50 == 49) {
                store->Checkpoint();
            }
        }
    }
}
BENCHMARK(BM_StoreWritesAlone)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
