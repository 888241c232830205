/*
 * Registers the test types under the names that JSON data uses for them, and writes the shared
 * assets that the scene tests point at. A field or operation has to be registered here before data
 * can name it; the tests with misspelt names expect the loader to refuse others.
 */
#include "tests/engine/data/DataTestTypes.h"

#include "engine/data/Reflect.h"

namespace datatest {

using namespace eng;

// Overload picks one signature, since the address of an overloaded method is ambiguous by itself.
// Shake's three entries differ in argument count, Set's two only in kind.
ENG_REFLECT {
    Reflect<DataTestChannel>("DataTestChannel")
        .Field("raised", &DataTestChannel::raised)
        .Op("Raise", &DataTestChannel::Raise);
    Reflect<DataTestStats>("DataTestStats")
        .Field("coins", &DataTestStats::coins)
        .Field("channel", &DataTestStats::channel)
        .Op("AddCoins", &DataTestStats::AddCoins);
    Reflect<DataTestBase>("DataTestBase").Op("Ping", &DataTestBase::Ping);
    Reflect<DataTestMover, DataTestBase>("DataTestMover")
        .Field("Speed", &DataTestMover::Speed)
        .Field("Count", &DataTestMover::Count)
        .Field("Mode", &DataTestMover::Mode)
        .Field("Target", &DataTestMover::Target)
        .Field("Peer", &DataTestMover::Peer)
        .Field("Stats", &DataTestMover::Stats)
        .Field("Channels", &DataTestMover::Channels)
        .Field("OnHit", &DataTestMover::OnHit)
        .Op("Shake", Overload<>(&DataTestMover::Shake))
        .Op("Shake", Overload<float>(&DataTestMover::Shake))
        .Op("Shake", Overload<float, float>(&DataTestMover::Shake))
        .Op("Set", Overload<int>(&DataTestMover::Set))
        .Op("Set", Overload<float>(&DataTestMover::Set))
        .Op("SetMode", &DataTestMover::SetMode)
        .Op("Record", &DataTestMover::Record)
        .Op("Give", &DataTestMover::Give)
        .Op("Follow", &DataTestMover::Follow);
}

// The tests look these assets up by exact name, and a second asset called Chan, Other or Stats
// would be refused whatever its type.
void DataDir::WriteBaseAssets() const {
    Write("assets/base.json", R"({"assets": [
        {"type": "DataTestChannel", "name": "Chan"},
        {"type": "DataTestChannel", "name": "Other"},
        {"type": "DataTestStats", "name": "Stats", "coins": 3, "channel": "@Chan"}]})");
}

}  // namespace datatest
