/*
 * Turns the textual references in data files into objects, components and assets, and reports a
 * failure as a DataError with file and JSON pointer. The reader keeps a current place (file,
 * pointer, object, owner, roots). Defer stores that place with a call, and RunDeferred puts it
 * back before running the call, so a late reference resolves and reports as if still being read.
 * Fail throws, so the lines after a check may rely on it.
 */
#include "engine/data/DataLoadContext.h"

#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Response.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/DataError.h"
#include "engine/data/ResponseBinder.h"

namespace eng {

namespace {

// Folds ASCII letters only; other bytes must match exactly. It serves the hint for a misspelt
// asset name, not the lookup itself.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Among siblings of the same name the first in the list wins.
GameObject* ChildNamed(const std::vector<GameObject*>& list, std::string_view name) {
    for (GameObject* o : list)
        if (o->name() == name) return o;
    return nullptr;
}

// Splits "A/B/C" into "A" and "B/C".
std::pair<std::string_view, std::string_view> FirstSegment(std::string_view path) {
    size_t slash = path.find('/');
    // A path without a slash is all first segment; "A/" also leaves the rest empty, so both name A
    // itself.
    if (slash == std::string_view::npos) return {path, {}};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

}  // namespace

DataAsset* StagedAssets::Find(std::string_view name) const {
    for (const auto& a : list)
        if (a->name() == name) return a.get();
    return nullptr;
}

// -1 means the asset is not part of this staged load, which NoteUse takes as nothing to record.
long StagedAssets::IndexOf(const DataAsset* asset) const {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == asset) return static_cast<long>(i);
    return -1;
}

DataLoadContext::DataLoadContext(const AssetDatabase* assets, StagedAssets* staged)
    : assets_(assets), staged_(staged) {}

DataLoadContext::~DataLoadContext() = default;

void DataLoadContext::SetFile(std::string file) {
    file_ = std::move(file);
    // The pointer belongs to the file before, so a new file starts at its root.
    pointer_.clear();
}

// Both pointers are kept, not what they point to, so the list and the scene must outlive the
// deferred calls that resolve through them.
void DataLoadContext::SetSceneRoots(const std::vector<GameObject*>* roots, const Scene* survivors) {
    sceneRoots_ = roots;
    survivors_ = survivors;
}

std::string DataLoadContext::Pointer() const {
    std::string p;
    for (const auto& s : pointer_) p += "/" + s;
    return p;
}

void DataLoadContext::Fail(const std::string& expected) {
    throw DataError(file_, Pointer(), expected);
}

// Segments are stored escaped because Pointer() joins them with "/": the key "a/b~c" becomes
// "a~1b~0c" and still reads as one segment.
void DataLoadContext::PushPointer(std::string_view segment) {
    // JSON pointer escapes.
    std::string s;
    s.reserve(segment.size());
    for (char c : segment) {
        if (c == '~')
            s += "~0";
        else if (c == '/')
            s += "~1";
        else
            s += c;
    }
    pointer_.push_back(std::move(s));
}

void DataLoadContext::PopPointer() {
    if (!pointer_.empty()) pointer_.pop_back();
}

DataLoadContext::Place DataLoadContext::Here() const {
    // The scene roots and survivors are not part of a place: a deferred call sees those set when
    // it runs, not when it was deferred.
    return {file_, pointer_, object_, owner_, fileRoots_, templateRoot_};
}

void DataLoadContext::Restore(Place place) {
    file_ = std::move(place.file);
    pointer_ = std::move(place.pointer);
    object_ = place.object;
    owner_ = place.owner;
    fileRoots_ = place.fileRoots;
    templateRoot_ = place.templateRoot;
}

void DataLoadContext::Defer(std::function<void(LoadContext&)> fn) {
    deferred_.push_back({std::move(fn), Here()});
}

void DataLoadContext::RunDeferred() {
    Place saved = Here();
    // Index walk: a deferred call may defer more.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        // Function and place are moved out before the call, because a nested Defer may grow the
        // vector and move its elements. Calls added that way run in this same loop, after those
        // already waiting.
        auto fn = std::move(deferred_[i].fn);
        Restore(std::move(deferred_[i].place));
        fn(*this);
    }
    deferred_.clear();
    Restore(std::move(saved));
}

// "." and "./" look inside the template or file being read, "/" looks in the scene, and other
// forms fail. The result is never null, as a path that finds nothing throws.
GameObject* DataLoadContext::ResolveObject(std::string_view path) {
    GameObject* found = nullptr;
    if (path == "." || path.starts_with("./")) {
        std::string_view rest = path == "." ? std::string_view{} : path.substr(2);
        if (templateRoot_) {
            // The root is read through a second pointer at the time of the call, since it may not
            // have been built when the reference was read; a null one fails.
            GameObject* root = *templateRoot_;
            if (!root) Fail("a reference resolved once the template is built");
            // In a template "." is the root and "./A" is something below it. In a file with
            // several roots, "./A" is one of the roots, so "." alone names nothing and fails
            // below.
            found = rest.empty() ? root : root->Find(rest);
        } else if (fileRoots_) {
            auto [first, below] = FirstSegment(rest);
            if (first.empty()) Fail("a path \"./A/B\" naming an object of this file");
            found = ChildNamed(*fileRoots_, first);
            if (found && !below.empty()) found = found->Find(below);
        } else {
            Fail("an asset reference \"@Name\" (this file has no objects for \"./\" to point into)");
        }
    } else if (path.starts_with("/")) {
        if (templateRoot_)
            Fail("a path into the template (\".\" or \"./A/B\"); a template cannot refer to scene objects");
        if (!sceneRoots_) Fail("an asset reference \"@Name\" (an asset cannot refer to scene objects)");
        auto [first, below] = FirstSegment(path.substr(1));
        if (first.empty()) Fail("a path \"/A/B\" naming an object");
        found = ChildNamed(*sceneRoots_, first);
        // Roots of the scene being loaded come first; a surviving object marked dontDestroyOnLoad
        // is found only if no new root has its name.
        if (!found && survivors_) {
            GameObject& root = const_cast<Scene*>(survivors_)->root();
            for (size_t i = 0; i < root.childCount() && !found; ++i)
                if (root.child(i)->dontDestroyOnLoad() && root.child(i)->name() == first)
                    found = root.child(i);
        }
        if (found && !below.empty()) found = found->Find(below);
    } else {
        Fail("an object path starting with \"/\" or \"./\" (got \"" + std::string(path) + "\")");
    }
    if (!found) Fail("an existing object at \"" + std::string(path) + "\"");
    return found;
}

// Splits "/A/B#T" into the path "/A/B" and the type name "T". With no path, as in "#T", it looks
// on the object being read; with no type name, it uses the field's own type.
Component* DataLoadContext::FindComponent(std::string_view reference, const TypeInfo* type, bool anyType) {
    size_t hash = reference.find('#');
    std::string_view path = reference.substr(0, hash);
    std::string_view typeName =
        hash == std::string_view::npos ? std::string_view{} : reference.substr(hash + 1);
    if (!anyType && !type) Fail("a reference of a registered type (the field's type is not registered)");
    GameObject* object = nullptr;
    if (path.empty()) {
        if (!object_) Fail("a path before \"#\" (there is no object here for \"#Type\" to look at)");
        object = object_;
    } else {
        object = ResolveObject(path);
    }
    const TypeInfo* wanted = type;
    if (!typeName.empty()) {
        const TypeInfo* named = TypeRegistry::Get().Find(typeName);
        if (!named)
            Fail("a registered component type after \"#\" (unknown type \"" + std::string(typeName) + "\")");
        if (named->isAsset)
            Fail("a component type after \"#\" (\"" + std::string(typeName) + "\" is an asset type)");
        // The name after "#" may narrow the field's type to a derived one, but not leave it.
        if (type && !named->IsA(type))
            Fail("a component of type " + type->name + " (\"" + std::string(typeName) + "\" is not one)");
        wanted = named;
    } else if (!wanted) {
        // Reached when neither the field nor the text gives a type, as with "/A#" for a component
        // of any type.
        Fail("a component reference \"path#Type\"");
    }
    Component* c = object->GetComponentOfType(wanted);
    if (!c) Fail("a " + wanted->name + " component on \"" + object->Path() + "\"");
    return c;
}

Component* DataLoadContext::ResolveComponent(std::string_view reference, const TypeInfo* type) {
    return FindComponent(reference, type, false);
}

Component* DataLoadContext::ResolveComponentOfAnyType(std::string_view reference) {
    if (reference.find('#') == std::string_view::npos) Fail("a component reference \"path#Type\"");
    return FindComponent(reference, nullptr, true);
}

DataAsset* DataLoadContext::FindAsset(std::string_view name) const {
    // A staged asset hides one of the same name in the database, so files loaded together refer to
    // each other's new assets.
    if (staged_)
        if (DataAsset* a = staged_->Find(name)) return a;
    return assets_ ? assets_->Find(name) : nullptr;
}

// Records that the asset being read uses another, as indices into the staged list: if the owner is
// at 2 and it uses the one at 0, uses[2] gains a 0. Assets outside the staged list and uses of
// itself are left out, and repeated uses are recorded again.
void DataLoadContext::NoteUse(DataAsset* used) {
    if (!staged_ || !owner_ || used == owner_) return;
    long from = staged_->IndexOf(owner_), to = staged_->IndexOf(used);
    if (from < 0 || to < 0) return;
    // The staged list may have grown since the last use was noted, so the table catches up before
    // it is indexed.
    if (staged_->uses.size() < staged_->list.size()) staged_->uses.resize(staged_->list.size());
    staged_->uses[static_cast<size_t>(from)].push_back(static_cast<size_t>(to));
}

DataAsset* DataLoadContext::ResolveAssetOfAnyType(std::string_view name) {
    if (name.empty()) Fail("an asset name after \"@\"");
    DataAsset* a = FindAsset(name);
    if (!a) {
        std::string hint;
        // The exact name has already failed, so a match here differs only in case: "@sword"
        // suggests "Sword". The first match is kept, staged assets before the database.
        auto near = [&](const DataAsset* x) {
            if (hint.empty() && SameIgnoringCase(x->name(), name))
                hint = " (did you mean \"" + x->name() + "\"?)";
        };
        if (staged_)
            for (const auto& x : staged_->list) near(x.get());
        if (assets_)
            for (size_t i = 0; i < assets_->size(); ++i) near(assets_->at(i));
        Fail("an existing asset \"@" + std::string(name) + "\"" + hint);
    }
    NoteUse(a);
    return a;
}

DataAsset* DataLoadContext::ResolveAsset(std::string_view name, const TypeInfo* type) {
    if (!type) Fail("a reference of a registered type (the field's type is not registered)");
    DataAsset* a = ResolveAssetOfAnyType(name);
    // An asset without type information is refused too, as nothing shows that it fits the field.
    if (!a->type() || !a->type()->IsA(type))
        Fail("an asset of type " + type->name + " (\"@" + std::string(name) + "\" is a " + a->TypeName() +
             ")");
    return a;
}

// The JSON is copied, but the response is held by reference, so it must stay at its address until
// RunDeferred has run.
void DataLoadContext::BindResponse(const nlohmann::json& calls, Response& response) {
    if (!calls.is_array()) Fail("a list of calls {\"target\": ..., \"call\": ..., \"args\": [...]}");
    // Targets may be objects read later in the file: bind once everything exists.
    Defer([copy = calls, &response](LoadContext& ctx) {
        // The cast holds because RunDeferred passes this very context to the call.
        auto& self = static_cast<DataLoadContext&>(ctx);
        response.Clear();
        for (size_t i = 0; i < copy.size(); ++i) {
            // The restored pointer ends at the list, so the index is added for each call: an error
            // in the third one is reported under "/2".
            PointerScope p(self, std::to_string(i));
            ResponseBinder::Bind(copy[i], self, response);
        }
    });
}

}  // namespace eng
