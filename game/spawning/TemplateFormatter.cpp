/*
 * Registers TemplateFormatter for reflection, with its interval held to the range for durations.
 */
#include "game/spawning/TemplateFormatter.h"

#include "engine/data/Reflect.h"

namespace game {

ENG_REFLECT {
    eng::Reflect<TemplateFormatter>("TemplateFormatter")
        .Field("FormatRateInSeconds", &TemplateFormatter::FormatRateInSeconds, eng::NumberRange::Duration());
}

}  // namespace game
