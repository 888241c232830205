#include "engine/data/Template.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/DataError.h"
#include "engine/data/DataLoadContext.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/ProjectLoader.h"
#include "engine/data/Reflect.h"
#include "engine/data/TemplateSource.h"

namespace eng {

Template::Template() = default;
Template::~Template() = default;

GameObject* Template::Instantiate(Scene& scene, GameObject* parent, bool active) const {
    if (!source_) {
        Log::Error("ERROR: template " + name() + " has no data to copy");
        return nullptr;
    }
    // The data was checked when the template loaded; a failure here is a bug, not bad data,
    // and must not reach the frame loop.
    try {
        DataLoadContext ctx(source_->assets, nullptr);
        ctx.SetFile(source_->file);
        GameObject* root = nullptr;
        ctx.SetTemplateRoot(&root);
        std::unique_ptr<GameObject> copy = ObjectBuilder::Build(source_->doc, ctx, true);
        root = copy.get();
        ctx.RunDeferred();
        if (!active) copy->SetActive(false);
        return scene.Add(std::move(copy), parent);
    } catch (const DataError& e) {
        Log::Error("ERROR: template " + name() + " could not be copied: " + e.what());
        return nullptr;
    }
}

ENG_REFLECT {
    Reflect<Template>("Template");
}

}  // namespace eng
