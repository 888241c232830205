#pragma once

namespace eng {

class Renderer;

// Something drawn in screen space after the world (the interface), through the renderer's target.
class RenderOverlay {
public:
    virtual ~RenderOverlay() = default;
    virtual void DrawOverlay(Renderer& renderer) = 0;
};

}  // namespace eng
