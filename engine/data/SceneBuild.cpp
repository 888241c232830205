/*
 * Turns a scene file and its includes into a list of root objects and swaps them into a running
 * scene. Prepare parses the files and fills order_, BuildRoot then runs for each index below
 * rootCount(), Resolve settles references between the finished objects, TakeRoots hands over
 * ownership, and the static Activate does the swap. The steps share ctx_, which is told the
 * current file and JSON position for error messages and is given the addresses of the root lists
 * kept here.
 */
#include "engine/data/SceneBuild.h"

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/JsonFile.h"
#include "engine/data/ObjectBuilder.h"

namespace eng {

namespace fs = std::filesystem;

SceneBuild::SceneBuild(fs::path sceneFile, const Scene* survivors, const AssetDatabase& assets)
    : sceneFile_(std::move(sceneFile)), ctx_(&assets, nullptr), survivors_(survivors) {}

SceneBuild::~SceneBuild() = default;

void SceneBuild::Prepare() {
    files_.clear();
    order_.clear();
    std::vector<fs::path> stack;
    ReadFile(sceneFile_, sceneFile_.generic_string(), stack);
    // Files are all read: their root lists keep their addresses from here on.
    ctx_.SetSceneRoots(&rootViews_, survivors_);
}

void SceneBuild::ReadFile(const fs::path& path, std::string name, std::vector<fs::path>& stack) {
    std::error_code ec;
    fs::path identity = fs::weakly_canonical(path, ec);
    if (ec) identity = path.lexically_normal();
    nlohmann::json doc = ReadJsonFile(path, name);
    ctx_.SetFile(name);
    if (!doc.is_object()) ctx_.Fail("a scene {\"objects\": [...], \"include\": [...]}");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == "objects" || it.key() == "include") continue;
        PointerScope p(ctx_, it.key());
        ctx_.Fail("a scene key (objects, include)");
    }
    // The index this document will get in files_. It holds because nothing is pushed before the
    // push_back below and recursion comes after it. A file with two objects that includes a file
    // with one gives {0,0}, {0,1}, {1,0}.
    size_t self = files_.size();
    if (auto it = doc.find("objects"); it != doc.end()) {
        PointerScope p(ctx_, "objects");
        if (!it->is_array()) ctx_.Fail("a list of objects");
        for (size_t i = 0; i < it->size(); ++i) order_.push_back({self, i});
    }
    std::vector<std::pair<fs::path, std::string>> includes;
    if (auto it = doc.find("include"); it != doc.end()) {
        PointerScope p(ctx_, "include");
        if (!it->is_array()) ctx_.Fail("a list of file paths relative to this file");
        for (size_t i = 0; i < it->size(); ++i) {
            PointerScope q(ctx_, std::to_string(i));
            const auto& entry = (*it)[i];
            if (!entry.is_string() || entry.get_ref<const std::string&>().empty())
                ctx_.Fail("a file path relative to this file");
            fs::path target = (path.parent_path() / entry.get<std::string>()).lexically_normal();
            fs::path targetId = fs::weakly_canonical(target, ec);
            if (ec) targetId = target;
            // This file's identity joins the stack only after these checks, so including itself is
            // tested apart from its ancestors. The stack holds just the current chain: two
            // siblings may include the same file, which is then read twice.
            if (targetId == identity) ctx_.Fail("a file other than this one (a file cannot include itself)");
            for (const auto& s : stack)
                if (s == targetId) ctx_.Fail("a file that is not already being included (an include cycle)");
            if (!fs::is_regular_file(target, ec))
                ctx_.Fail("an existing file \"" + target.generic_string() + "\" (not found)");
            includes.emplace_back(target, target.generic_string());
        }
    }
    files_.push_back({std::move(name), std::move(doc), {}});
    stack.push_back(identity);
    // Recursion waits until every entry is checked, because a nested call switches ctx_ to its own
    // file and later errors here would name the wrong one.
    for (auto& [p, n] : includes) ReadFile(p, n, stack);
    stack.pop_back();
}

void SceneBuild::BuildRoot(size_t i) {
    const RootRef& r = order_.at(i);
    File& f = files_[r.file];
    ctx_.SetFile(f.name);
    ctx_.SetFileRoots(&f.roots);
    ctx_.SetObject(nullptr);
    PointerScope p(ctx_, "objects");
    PointerScope q(ctx_, std::to_string(r.index));
    const nlohmann::json& j = f.doc["objects"][r.index];
    // Paths from the scene root must be unique, across included files too.
    ObjectBuilder::CheckUniqueName(j, rootViews_, ctx_);
    roots_.push_back(ObjectBuilder::Build(j, ctx_, true));
    rootViews_.push_back(roots_.back().get());
    f.roots.push_back(roots_.back().get());
}

void SceneBuild::Resolve() {
    ctx_.RunDeferred();
}

// Call after Resolve. The raw pointer lists are emptied because the objects now belong to the
// caller.
std::vector<std::unique_ptr<GameObject>> SceneBuild::TakeRoots() {
    rootViews_.clear();
    for (auto& f : files_) f.roots.clear();
    return std::move(roots_);
}

void SceneBuild::Activate(std::vector<std::unique_ptr<GameObject>> roots, Scene& scene) {
    // This may destroy the caller (a loading screen that does not survive): only locals from here on.
    scene.UnloadAllExceptSurvivors();
    std::vector<std::pair<GameObject*, bool>> added;
    added.reserve(roots.size());
    for (auto& r : roots) {
        // Read the flag before SetActive(false) overwrites it; a root built inactive is left that
        // way by the second loop.
        bool active = r->activeSelf();
        r->SetActive(false);
        added.emplace_back(scene.Add(std::move(r)), active);
    }
    for (auto& [object, active] : added)
        if (active) object->SetActive(true);
}

}  // namespace eng
