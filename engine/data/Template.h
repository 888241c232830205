#pragma once
#include <memory>

#include "engine/core/DataAsset.h"

namespace eng {

class Scene;
class GameObject;

// A template: an object tree in data, copied at run time. The prototype is built once (inactive, outside
// any scene) so code can read its configuration; copies are built from the data again, and references
// inside the template point at the copy's own objects.
class Template : public DataAsset {
public:
    Template();
    ~Template() override;
    GameObject* prototype() const { return prototype_.get(); }
    // Builds a copy under `parent` (nullptr: the scene root). The copy is live at once (its hooks run)
    // unless `active` is false, in which case it is added inactive.
    GameObject* Instantiate(Scene& scene, GameObject* parent = nullptr, bool active = true) const;

private:
    friend class ProjectLoader;
    std::unique_ptr<GameObject> prototype_;
    struct Source;
    std::unique_ptr<Source> source_;
};

}  // namespace eng
