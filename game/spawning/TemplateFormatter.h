#pragma once
#include "engine/core/Component.h"

namespace game {

// An aid for editing templates: carries the reformat interval; it does nothing while the game runs.
class TemplateFormatter : public eng::Component {
public:
    float FormatRateInSeconds = 30.0f;
};

}  // namespace game
