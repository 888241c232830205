/*
 * Owns the shared assets and runs their enable and disable hooks. Assets added before EnableAll
 * wait for it; later ones are enabled by Add.
 */
#include "engine/core/AssetDatabase.h"

namespace eng {

AssetDatabase::~AssetDatabase() {
    DisableAll();
}

DataAsset* AssetDatabase::Add(std::unique_ptr<DataAsset> asset) {
    if (Find(asset->name())) return nullptr;
    assets_.push_back(std::move(asset));
    DataAsset* a = assets_.back().get();
    if (enabled_) a->OnEnable();
    return a;
}

DataAsset* AssetDatabase::Find(std::string_view name) const {
    for (auto& a : assets_)
        if (a->name() == name) return a.get();
    return nullptr;
}

void AssetDatabase::EnableAll() {
    if (enabled_) return;
    enabled_ = true;
    for (size_t i = 0; i < assets_.size(); ++i) assets_[i]->OnEnable();
}

void AssetDatabase::DisableAll() {
    if (!enabled_) return;
    enabled_ = false;
    // Last added goes first, so an asset is disabled before the ones it depends on.
    for (size_t i = assets_.size(); i-- > 0;) assets_[i]->OnDisable();
}

}  // namespace eng
