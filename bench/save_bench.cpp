// Writing and reading the save file: the whole chain (JSON text, scramble, Base64, atomic replace with
// fsync), the part of it a frame pays (the hand-off to the writer thread) and the in-memory codec alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "game/progress/SaveCodec.h"
#include "game/progress/SaveDataJson.h"
#include "game/progress/SaveDataManager.h"

namespace {

struct BenchDir {
    std::string path;
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "runner-save-bench-XXXXXX").string();
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (char* made = ::mkdtemp(buffer.data())) path = made;
        game::SaveDataManager::SetDirectory(path);
    }
    ~BenchDir() {
        game::SaveDataManager::SetDirectory("");
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

game::SaveData PlayedRecord() {
    game::SaveData s;
    s.HighScores = std::vector<int32_t>{48210, 31900, 12040};
    s.Coins = 18342;
    s.BestDistance = 4821;
    s.MagnetizerLevel = 3;
    s.MagnetizerCost = 432;
    s.GDPR_Asked = s.GDPR_Permission = true;
    s.DeviceNumber = 918273;
    s.GroupCode = "B";
    s.totalDistanceRan = 1203344;
    return s;
}

// A save manager on a folder of its own, holding a played record.
struct SavedGame {
    BenchDir dir;
    eng::LogCapture quiet;
    eng::Scene scene;
    game::SaveDataManager* manager = scene.CreateObject("Save")->AddComponent<game::SaveDataManager>();
    SavedGame() { manager->Current() = PlayedRecord(); }
};

// The whole write as the writer thread does it: hand-off, temporary file, fsyncs, renames, backup and
// check file, waited for.
void BM_SaveFileWrite(benchmark::State& state) {
    SavedGame game;
    for (auto _ : state) {
        game.manager->Current().Coins += 1;
        game.manager->Save();
        game.manager->FinishWrites();
    }
    state.counters["writes"] = game.manager->WriteCount();
}
BENCHMARK(BM_SaveFileWrite)->Unit(benchmark::kMicrosecond);

// What a frame that saves pays: the record's text and stored form, handed to the writer thread. The
// disk work goes on meanwhile; requests that arrive while one is written replace each other.
void BM_SaveHandOff(benchmark::State& state) {
    SavedGame game;
    game.manager->Save();
    game.manager->FinishWrites();
    for (auto _ : state) {
        game.manager->Current().Coins += 1;
        game.manager->Save();
    }
    game.manager->FinishWrites();
    state.counters["writes"] = game.manager->WriteCount();
}
BENCHMARK(BM_SaveHandOff)->Unit(benchmark::kMicrosecond);

void BM_SaveFileRead(benchmark::State& state) {
    SavedGame game;
    game.manager->Save();
    for (auto _ : state) benchmark::DoNotOptimize(game.manager->Load());
}
BENCHMARK(BM_SaveFileRead)->Unit(benchmark::kMicrosecond);

void BM_SaveCodecOnly(benchmark::State& state) {
    const game::SaveData record = PlayedRecord();
    std::string text;
    game::SaveData back;
    for (auto _ : state) {
        std::string file = game::SaveCodec::Encode(game::SaveDataJson::Write(record));
        if (!game::SaveCodec::Decode(file, text) || !game::SaveDataJson::Read(text, back)) {
            state.SkipWithError("the record did not read back");
            break;
        }
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_SaveCodecOnly);

}  // namespace
