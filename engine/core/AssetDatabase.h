#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/TypeInfo.h"

namespace eng {

// Holds every shared data asset of the application.
class AssetDatabase {
public:
    AssetDatabase() = default;
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    // Takes ownership. Returns null (and keeps the old one) if the name is taken.
    DataAsset* Add(std::unique_ptr<DataAsset> asset);
    template <class T>
    T* Create(std::string name) {
        auto a = std::make_unique<T>();
        if (!a->type()) a->SetType(TypeOf<T>::info);
        a->SetName(std::move(name));
        return static_cast<T*>(Add(std::move(a)));
    }
    DataAsset* Find(std::string_view name) const;
    template <class T>
    T* Find(std::string_view name) const {
        return dynamic_cast<T*>(Find(name));
    }
    template <class T>
    T* FindFirst() const {
        for (auto& a : assets_)
            if (auto* t = dynamic_cast<T*>(a.get())) return t;
        return nullptr;
    }
    // Enable hooks in the order the assets were added (the loader adds them in dependency order).
    void EnableAll();
    void DisableAll();
    size_t size() const { return assets_.size(); }
    DataAsset* at(size_t i) const { return assets_[i].get(); }

private:
    std::vector<std::unique_ptr<DataAsset>> assets_;
    bool enabled_ = false;
};

}  // namespace eng
