#pragma once
#include <array>
#include <cstring>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Sprite;

// Draws a sprite at its object's transform. Order: sorting layer, then order in layer, then depth (z).
class SpriteRenderer : public Component {
public:
    Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    int sortingLayer = 0;
    int sortingOrder = 0;
    bool flipX = false;
    Vec2 size{0, 0};  // drawn size in world units at scale 1; 0: the sprite's own size
    // Fills the drawn size with copies of the sprite at its own size (a floor strip) instead of
    // stretching one copy; unrotated quads only.
    bool tiled = false;

    Vec2 DrawnSize() const;  // world units, scale applied (negative where the scale mirrors)
    Bounds bounds() const;   // world bounds of the drawn quad, rotation and the sprite's pivot included

    // Bindable switch of drawing, for responses and animation keys.
    void SetRendererEnabled(bool on) { SetEnabled(on); }

    // Named material values (such as "_Width", an outline width as a fraction of the sprite's smaller
    // side) that game code sets and drawing may read. A few fixed slots, so setting one never allocates;
    // names longer than the slot are cut.
    void SetMaterialFloat(std::string_view name, float value) {
        MaterialFloat* free = nullptr;
        for (auto& m : materialFloats_) {
            if (m.used && name == m.name) {
                m.value = value;
                return;
            }
            if (!m.used && !free) free = &m;
        }
        if (!free) return;
        size_t n = name.size() < sizeof(free->name) - 1 ? name.size() : sizeof(free->name) - 1;
        std::memcpy(free->name, name.data(), n);
        free->name[n] = '\0';
        free->value = value;
        free->used = true;
    }
    float GetMaterialFloat(std::string_view name, float fallback = 0.0f) const {
        for (const auto& m : materialFloats_)
            if (m.used && name == m.name) return m.value;
        return fallback;
    }

private:
    struct MaterialFloat {
        char name[24] = {};
        float value = 0;
        bool used = false;
    };
    std::array<MaterialFloat, 4> materialFloats_{};
};

}  // namespace eng
