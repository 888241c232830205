#pragma once
#include <string>

#include "game/spawning/Poolable.h"

namespace coursekit {

// The plainest pooled piece, for tests: the base behaviour, with an admission test that can be refused.
class CourseTestPiece : public game::Poolable {
public:
    bool admit = true;
    bool CanSpawn() override { return admit; }
};

// A template file of one CourseTestPiece with a box collider of `w` x `h`.
inline std::string PieceJson(const std::string& name, const char* flag, int shares, int poolSize = 3,
                             float w = 2, float h = 2, const std::string& extra = "",
                             const std::string& children = "[]") {
    return R"({"name": ")" + name +
           R"(", "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [)" + std::to_string(w) +
           ", " + std::to_string(h) + R"(]}, {"type": "CourseTestPiece", "Flag": ")" + flag +
           R"(", "NumShares": )" + std::to_string(shares) + R"(, "PoolSize": )" + std::to_string(poolSize) +
           extra + R"(}], "children": )" + children + "}";
}

}  // namespace coursekit
