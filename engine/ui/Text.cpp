/*
 * Writes a number into a label's text through a stack buffer and registers the label's fields for
 * loading.
 */
#include "engine/ui/Text.h"

#include <charconv>

#include "engine/data/Reflect.h"

namespace eng {

void Text::SetNumber(long long n) {
    // A long long takes at most 20 characters with its sign, so 24 hold it.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, n);
    text.assign(buf, static_cast<size_t>(r.ptr - buf));
}

ENG_REFLECT {
    Reflect<Text, Graphic>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize, NumberRange::Between(1, 1000))
        .Field("font", &Text::font)
        .Field("alignment", &Text::alignment)
        .Field("outlineColor", &Text::outlineColor)
        .Op("SetText", &Text::SetText);
}

}  // namespace eng
