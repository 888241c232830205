/*
 * Holds one pool's settings, filled either by field name through Describe or all at once by the
 * constructor, and read back through the accessors.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "engine/data/FieldCodec.h"
#include "engine/data/ProjectLoader.h"
#include "game/spawning/PoolFlag.h"

namespace game {

// The configured description of one pool: its kind, its initial share of the kind draw, its templates.
struct PoolDataHelper {
    PoolFlag flag = PoolFlag::OBSTACLE;
    int32_t shareCount = 0;
    // Raw pointers: the templates are not owned here and must stay alive for as long as the list
    // is used.
    std::vector<eng::Template*> templates;

    PoolDataHelper() = default;
    PoolDataHelper(PoolFlag poolFlag, int32_t shares, std::vector<eng::Template*> templateList)
        : flag(poolFlag), shareCount(shares), templates(std::move(templateList)) {}

    PoolFlag GetPoolFlag() const { return flag; }
    int32_t GetShareCount() const { return shareCount; }
    const std::vector<eng::Template*>& GetTemplates() const { return templates; }
    // Replaces the count instead of adding to it: 5 updated with 3 gives 3.
    void AdjustShareCount(int32_t updatedShares) { shareCount = updatedShares; }

    static void Describe(eng::StructFields<PoolDataHelper>& f) {
        f.Field("flag", &PoolDataHelper::flag)
            .Field("shareCount", &PoolDataHelper::shareCount, eng::NumberRange::NonNegative())
            .Field("templates", &PoolDataHelper::templates);
    }
};

}  // namespace game
