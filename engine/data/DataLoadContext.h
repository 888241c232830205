#pragma once
// The loader's side of LoadContext: where errors point, deferred references, and how names resolve.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/LoadContext.h"

namespace eng {

class AssetDatabase;
class Scene;

// Assets being loaded but not yet handed to the database; they resolve like loaded ones.
struct StagedAssets {
    std::vector<std::unique_ptr<DataAsset>> list;
    // For each staged asset, the indices of the staged assets its fields refer to.
    std::vector<std::vector<size_t>> uses;
    DataAsset* Find(std::string_view name) const;
    long IndexOf(const DataAsset* asset) const;
};

class DataLoadContext final : public LoadContext {
public:
    // `assets` may be null (nothing loaded yet); `staged` may be null (nothing staged).
    DataLoadContext(const AssetDatabase* assets, StagedAssets* staged);
    ~DataLoadContext() override;

    // Where the loader is: the file, the object whose fields are read ("#Type"), the asset being read.
    void SetFile(std::string file);
    const std::string& file() const { return file_; }
    void SetObject(GameObject* object) { object_ = object; }
    GameObject* object() const { return object_; }
    void SetOwnerAsset(DataAsset* asset) { owner_ = asset; }
    // Scene files: "/A" looks at the new roots first, then at the objects of `survivors` that survive
    // scene loads; "./A" looks at `fileRoots` (the objects of the file being read).
    void SetSceneRoots(const std::vector<GameObject*>* roots, const Scene* survivors);
    void SetFileRoots(const std::vector<GameObject*>* fileRoots) { fileRoots_ = fileRoots; }
    // Template files: "." is the template's root object and "./A/B" a path below it; "/A" is refused.
    // `root` is read when references resolve (the root does not exist yet while it is being built).
    void SetTemplateRoot(GameObject* const* root) { templateRoot_ = root; }

    // Runs every deferred call in order, each with the place it was made restored.
    void RunDeferred();
    std::string Pointer() const;

    [[noreturn]] void Fail(const std::string& expected) override;
    void PushPointer(std::string_view segment) override;
    void PopPointer() override;
    void Defer(std::function<void(LoadContext&)> fn) override;
    GameObject* ResolveObject(std::string_view path) override;
    Component* ResolveComponent(std::string_view reference, const TypeInfo* type) override;
    DataAsset* ResolveAsset(std::string_view name, const TypeInfo* type) override;
    void BindResponse(const nlohmann::json& calls, Response& response) override;

    // As above, but any registered type will do (response targets and arguments).
    Component* ResolveComponentOfAnyType(std::string_view reference);
    DataAsset* ResolveAssetOfAnyType(std::string_view name);

private:
    struct Place {
        std::string file;
        std::vector<std::string> pointer;
        GameObject* object = nullptr;
        DataAsset* owner = nullptr;
        const std::vector<GameObject*>* fileRoots = nullptr;
        GameObject* const* templateRoot = nullptr;
    };
    struct Deferred {
        std::function<void(LoadContext&)> fn;
        Place place;
    };
    Place Here() const;
    void Restore(Place place);
    DataAsset* FindAsset(std::string_view name) const;
    Component* FindComponent(std::string_view reference, const TypeInfo* type, bool anyType);
    void NoteUse(DataAsset* used);

    const AssetDatabase* assets_;
    StagedAssets* staged_;
    std::string file_;
    std::vector<std::string> pointer_;
    GameObject* object_ = nullptr;
    DataAsset* owner_ = nullptr;
    const std::vector<GameObject*>* sceneRoots_ = nullptr;
    const Scene* survivors_ = nullptr;
    const std::vector<GameObject*>* fileRoots_ = nullptr;
    GameObject* const* templateRoot_ = nullptr;
    std::vector<Deferred> deferred_;
};

}  // namespace eng
