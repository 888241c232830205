#pragma once
#include "engine/core/Component.h"

namespace eng {

// Marks a button that Escape and the phone's back key press: the last such button in draw order that can
// be pressed at that moment (the pause button in a run, a panel's close button elsewhere).
class BackKeyButton : public Component {};

}  // namespace eng
