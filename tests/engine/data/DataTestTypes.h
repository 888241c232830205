#pragma once
// Small component and asset types for the data loader's tests, and a scratch folder of data files.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Response.h"
#include "engine/data/FieldCodec.h"
#include "tests/support/ScratchDir.h"

namespace datatest {

enum class DataTestMode { slow = 0, fast = 1 };
ENG_ENUM(DataTestMode, {"slow", 0}, {"fast", 1})

struct DataTestChannel : eng::DataAsset {
    int raised = 0;
    void Raise() { ++raised; }
};

struct DataTestStats : eng::DataAsset {
    int coins = 0;
    DataTestChannel* channel = nullptr;
    void AddCoins(int n) { coins += n; }
};

struct DataTestBase : eng::Component {
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
};

struct DataTestMover : DataTestBase {
    float Speed = 1;
    int Count = 0;
    DataTestMode Mode = DataTestMode::slow;
    eng::Ref<eng::GameObject> Target;
    eng::Ref<DataTestMover> Peer;
    DataTestStats* Stats = nullptr;
    std::vector<DataTestChannel*> Channels;
    eng::Response OnHit;

    // What creation saw: fields and references must be in place by then.
    bool awoken = false;
    float awakeSpeed = -1;
    DataTestMover* awakePeer = nullptr;
    void Awake() override {
        awoken = true;
        awakeSpeed = Speed;
        awakePeer = Peer;
    }

    void Shake() { calls.push_back("Shake()"); }
    void Shake(float a) { calls.push_back("Shake(" + std::to_string(static_cast<int>(a)) + ")"); }
    void Shake(float a, float b) {
        calls.push_back("Shake(" + std::to_string(static_cast<int>(a + b)) + ",2)");
    }
    void Set(int v) { calls.push_back("Set(int " + std::to_string(v) + ")"); }
    void Set(float v) { calls.push_back("Set(float " + std::to_string(v) + ")"); }
    void SetMode(DataTestMode m) {
        Mode = m;
        calls.push_back("SetMode");
    }
    void Record(const std::string& s) { calls.push_back("Record:" + s); }
    void Give(DataTestStats* s) {
        if (s) s->AddCoins(1);
        calls.push_back("Give");
    }
    void Follow(eng::GameObject* o) {
        Target = o;
        calls.push_back("Follow");
    }
};

// A scratch folder of data files.
class DataDir : public testsupport::ScratchDir {
public:
    // Two channels and a stats asset that the scene tests refer to.
    void WriteBaseAssets() const;
};

}  // namespace datatest
