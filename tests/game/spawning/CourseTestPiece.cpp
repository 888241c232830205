/*
 * Registers CourseTestPiece and its admit field by name, so JSON templates can set them.
 */
#include "tests/game/spawning/CourseTestPiece.h"

#include "engine/data/Reflect.h"

namespace coursekit {

ENG_REFLECT {
    eng::Reflect<CourseTestPiece, game::Poolable>("CourseTestPiece").Field("admit", &CourseTestPiece::admit);
}

}  // namespace coursekit
