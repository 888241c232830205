/*
 * Reads asset and template files into a staged list, moves them into the database in dependency
 * order, and builds or checks scenes through SceneBuild. LoadAssets works in passes: asset files,
 * template names, template trees, deferred references, and last the database. One context, one
 * staged list and one NameBook serve all the passes. LoadScene and CheckScene run the same build
 * steps, but only LoadScene activates the result. CheckAll loads the assets, checks each scene
 * against them and turns exceptions into messages.
 */
#include "engine/data/ProjectLoader.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/DataError.h"
#include "engine/data/DataLoadContext.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/SceneBuild.h"
#include "engine/data/TemplateSource.h"

namespace eng {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A missing folder gives an empty list, while a folder that exists but cannot be walked throws
// DataError.
std::vector<fs::path> JsonFiles(const fs::path& dir, bool recursive) {
    std::vector<fs::path> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    auto take = [&](const fs::directory_entry& e) {
        // The extension is compared exactly, so a file ending in .JSON is passed over.
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    };
    try {
        if (recursive)
            for (const auto& e : fs::recursive_directory_iterator(dir)) take(e);
        else
            for (const auto& e : fs::directory_iterator(dir)) take(e);
    } catch (const fs::filesystem_error& e) {
        throw DataError(dir.generic_string(), "", std::string("a readable folder (") + e.what() + ")");
    }
    // Directory order is unspecified; loading order must not be.
    std::sort(out.begin(), out.end());
    return out;
}

// Changes only A to Z and leaves other bytes alone, so the result does not depend on the locale.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Every asset name in use, so that two names never differ only in case (lookups by name ignore it).
class NameBook {
public:
    // Starts with the names already in the database, so a second load into it cannot reuse one.
    explicit NameBook(const AssetDatabase& db) {
        for (size_t i = 0; i < db.size(); ++i) entries_.push_back({db.at(i)->name(), "an earlier load"});
    }
    // Call with the context pointing at the name.
    void Claim(const std::string& name, DataLoadContext& ctx) {
        // With "Door" claimed, a second "Door" meets the first test and "door" the second, so the
        // message tells a duplicate from a difference in case.
        std::string lower = Lower(name);
        for (const auto& e : entries_) {
            if (e.name == name)
                ctx.Fail("an asset name not used before (\"" + name + "\" is also in " + e.where + ")");
            if (Lower(e.name) == lower)
                ctx.Fail("an asset name that differs from \"" + e.name + "\" (in " + e.where +
                         ") by more than case");
        }
        // The place is stored as text, because the context will have moved on when a later clash
        // needs it.
        entries_.push_back({name, ctx.file() + " at " + ctx.Pointer()});
    }

private:
    struct Entry {
        std::string name, where;
    };
    std::vector<Entry> entries_;
};

void ReadAssetFile(const fs::path& path, DataLoadContext& ctx, StagedAssets& staged, NameBook& names) {
    std::string file = path.generic_string();
    // The file name is passed in directly, since the context still names the previous file until
    // SetFile.
    json doc = ReadJsonFile(path, file);
    ctx.SetFile(file);
    if (!doc.is_object()) ctx.Fail("an asset file {\"assets\": [...]}");
    // Stray keys are looked for before the missing list, so a misspelt "asset" is pointed at by
    // name.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == "assets") continue;
        PointerScope p(ctx, it.key());
        ctx.Fail("the key \"assets\"");
    }
    auto list = doc.find("assets");
    if (list == doc.end()) ctx.Fail("an asset file {\"assets\": [...]}");
    PointerScope p(ctx, "assets");
    if (!list->is_array()) ctx.Fail("a list of assets {\"type\": ..., \"name\": ..., ...fields}");
    for (size_t i = 0; i < list->size(); ++i) {
        PointerScope q(ctx, std::to_string(i));
        const json& j = (*list)[i];
        if (!j.is_object()) ctx.Fail("an asset {\"type\": ..., \"name\": ..., ...fields}");
        auto typeIt = j.find("type");
        if (typeIt == j.end() || !typeIt->is_string()) ctx.Fail("a \"type\" naming an asset type");
        const std::string& typeName = typeIt->get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        {
            PointerScope t(ctx, "type");
            if (!type) ctx.Fail("a registered asset type (unknown type \"" + typeName + "\")");
            if (!type->isAsset) ctx.Fail("an asset type (\"" + typeName + "\" is a component type)");
            // LoadAssets gives a template its prototype and source from the template's own file;
            // an entry in an asset list would get neither.
            if (type == TypeOf<Template>::info)
                ctx.Fail("an asset type (templates are files under templates/)");
            if (!type->factory)
                ctx.Fail("an asset type that can be created (\"" + typeName + "\" is abstract)");
        }
        auto nameIt = j.find("name");
        if (nameIt == j.end()) ctx.Fail("an asset with a \"name\"");
        {
            PointerScope n(ctx, "name");
            if (!nameIt->is_string() || nameIt->get_ref<const std::string&>().empty())
                ctx.Fail("a non-empty name");
            names.Claim(nameIt->get<std::string>(), ctx);
        }
        std::unique_ptr<Object> made = type->factory();
        // As long as the cast may fail, made owns the object; afterwards staged.list does.
        auto* asset = dynamic_cast<DataAsset*>(made.get());
        if (!asset) {
            PointerScope t(ctx, "type");
            ctx.Fail("an asset type (\"" + typeName + "\" is not a data asset)");
        }
        made.release();
        asset->SetName(nameIt->get<std::string>());
        staged.list.emplace_back(asset);
        // The owner is set for the fields of this entry only and cleared after the loop.
        ctx.SetOwnerAsset(asset);
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "type" || it.key() == "name") continue;
            PointerScope f(ctx, it.key());
            const FieldInfo* field = type->FindField(it.key());
            if (!field) {
                std::string known;
                for (const TypeInfo* t = type; t; t = t->Base())
                    for (const auto& x : t->fields) known += (known.empty() ? "" : ", ") + x.name;
                ctx.Fail("a field of " + typeName + " (" +
                         (known.empty() ? "it has none" : "one of: " + known) + ")");
            }
            field->read(asset, *it, ctx);
        }
        ctx.SetOwnerAsset(nullptr);
    }
}

// Carries a template from the naming pass to the building pass. root stays null until its tree is
// complete. Neither pointer owns anything: the asset belongs to the staged list, later the
// database, and the root to the asset's prototype_.
struct PendingTemplate {
    Template* asset = nullptr;
    GameObject* root = nullptr;
};

// Post-order over the references between staged assets: what an asset uses is added before it.
void DependencyOrder(const StagedAssets& staged, size_t i, std::vector<int>& state,
                     std::vector<size_t>& out) {
    if (state[i]) return;  // done, or on the current path (a cycle: file order decides)
    // 0 is unvisited, 1 is on the current path, 2 is done. If asset 0 uses asset 2 and 2 uses
    // nothing, starting at 0 writes 2 and then 0.
    state[i] = 1;
    // uses can be shorter than the staged list; an index past its end counts as an asset without
    // references.
    if (i < staged.uses.size())
        for (size_t u : staged.uses[i]) DependencyOrder(staged, u, state, out);
    state[i] = 2;
    out.push_back(i);
}

}  // namespace

void ProjectLoader::LoadAssets(const fs::path& assetsDir, AssetDatabase& assets) {
    std::error_code ec;
    // Only the top folder is required here; its assets and templates subfolders may be absent.
    if (!fs::is_directory(assetsDir, ec)) throw DataError(assetsDir.generic_string(), "", "an assets folder");
    StagedAssets staged;
    DataLoadContext ctx(&assets, &staged);
    NameBook names(assets);
    for (const auto& path : JsonFiles(assetsDir / "assets", true)) ReadAssetFile(path, ctx, staged, names);

    // Templates are named first so that any file may refer to any template.
    std::vector<fs::path> templateFiles = JsonFiles(assetsDir / "templates", true);
    std::vector<json> docs;
    // Sized once, before any address is taken: the second loop gives the context &pending[i].root,
    // which a reallocation would leave dangling.
    std::vector<PendingTemplate> pending(templateFiles.size());
    for (size_t i = 0; i < templateFiles.size(); ++i) {
        std::string file = templateFiles[i].generic_string();
        docs.push_back(ReadJsonFile(templateFiles[i], file));
        ctx.SetFile(file);
        // Valid for this turn only, as the next push_back may move the documents.
        const json& doc = docs.back();
        if (!doc.is_object()) ctx.Fail("a template: one object {\"name\": ..., \"components\": [...], ...}");
        auto nameIt = doc.find("name");
        if (nameIt == doc.end()) ctx.Fail("a template object with a \"name\"");
        PointerScope p(ctx, "name");
        if (!nameIt->is_string() || nameIt->get_ref<const std::string&>().empty())
            ctx.Fail("a non-empty name");
        // Templates share one set of names with the other assets, so a template cannot take the
        // name of an asset.
        names.Claim(nameIt->get<std::string>(), ctx);
        auto t = std::make_unique<Template>();
        t->SetType(TypeOf<Template>::info);
        t->SetName(nameIt->get<std::string>());
        // Taken before the move below; moving the unique_ptr does not move the asset, so the
        // pointer stays good.
        pending[i].asset = t.get();
        staged.list.push_back(std::move(t));
    }
    for (size_t i = 0; i < templateFiles.size(); ++i) {
        ctx.SetFile(templateFiles[i].generic_string());
        ctx.SetOwnerAsset(pending[i].asset);
        ctx.SetTemplateRoot(&pending[i].root);
        std::unique_ptr<GameObject> proto = ObjectBuilder::Build(docs[i], ctx, true);
        // Filled after Build returns and before RunDeferred, so deferred work that reads the
        // address given above finds the finished root.
        pending[i].root = proto.get();
        // Overrides whatever "active" the file gave; the written value remains in the document
        // kept as the source.
        proto->SetActive(false);
        pending[i].asset->prototype_ = std::move(proto);
        auto source = std::make_unique<Template::Source>();
        // Moved only after Build has read it, and the slot in docs is not read again.
        source->doc = std::move(docs[i]);
        source->file = templateFiles[i].generic_string();
        // The source keeps the address of the caller's database, so the database must stay in
        // place while the source is in use.
        source->assets = &assets;
        pending[i].asset->source_ = std::move(source);
    }
    ctx.SetTemplateRoot(nullptr);
    ctx.SetOwnerAsset(nullptr);
    // Runs once all assets and templates are staged, so two files may refer to each other.
    ctx.RunDeferred();

    std::vector<int> state(staged.list.size(), 0);
    std::vector<size_t> order;
    // state keeps a second visit from writing an index again, so the loop below moves each staged
    // asset exactly once.
    for (size_t i = 0; i < staged.list.size(); ++i) DependencyOrder(staged, i, state, order);
    for (size_t i : order) assets.Add(std::move(staged.list[i]));
}

// The order matters: a throw from preparing, building or resolving skips Activate.
void ProjectLoader::LoadScene(const fs::path& sceneFile, Scene& scene, AssetDatabase& assets) {
    SceneBuild build(sceneFile, &scene, assets);
    build.Prepare();
    for (size_t i = 0; i < build.rootCount(); ++i) build.BuildRoot(i);
    build.Resolve();
    SceneBuild::Activate(build.TakeRoots(), scene);
}

// The roots are not taken out of build, so they go with it at the end of the scope.
void ProjectLoader::CheckScene(const fs::path& sceneFile, AssetDatabase& assets) {
    SceneBuild build(sceneFile, nullptr, assets);
    build.Prepare();
    for (size_t i = 0; i < build.rootCount(); ++i) build.BuildRoot(i);
    build.Resolve();
}

// A failure in the assets ends the check with a single message. Scene files are checked one by one
// and give at most one message each, since the first error ends that file: three scenes with two
// faulty ones give two messages.
std::vector<std::string> ProjectLoader::CheckAll(const fs::path& assetsDir) {
    std::vector<std::string> messages;
    AssetDatabase assets;
    try {
        LoadAssets(assetsDir, assets);
    } catch (const DataError& e) {
        // Scenes refer to the assets: checking them now would only repeat this fault.
        messages.emplace_back(e.what());
        return messages;
    } catch (const std::exception& e) {
        messages.emplace_back(assetsDir.generic_string() + ": " + e.what());
        return messages;
    }
    std::error_code ec;
    fs::path scenes = assetsDir / "scenes";
    // Reported explicitly, because JsonFiles would give an empty list and the check would pass
    // without having looked at a scene.
    if (!fs::is_directory(scenes, ec)) {
        messages.push_back(scenes.generic_string() + ": /: a folder of scene files");
        return messages;
    }
    // Only top-level files are scenes; included files live in subfolders.
    for (const auto& file : JsonFiles(scenes, false)) {
        try {
            CheckScene(file, assets);
        } catch (const DataError& e) {
            messages.emplace_back(e.what());
        } catch (const std::exception& e) {
            messages.emplace_back(file.generic_string() + ": " + e.what());
        }
    }
    return messages;
}

}  // namespace eng
