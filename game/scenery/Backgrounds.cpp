/*
 * Lists the fields of a background layer under their text names, so that generic engine code can
 * handle the struct.
 */
#include "game/scenery/Backgrounds.h"

#include "engine/data/FieldCodec.h"
#include "engine/render/Sprite.h"

namespace game {

void Backgrounds::Describe(eng::StructFields<Backgrounds>& f) {
    f.Field("LayerSpeed", &Backgrounds::LayerSpeed)
        .Field("YPosition", &Backgrounds::YPosition)
        .Field("LayerSprites", &Backgrounds::LayerSprites);
}

}  // namespace game
