#pragma once
#include <string>
#include <string_view>

#include "engine/data/FieldCodec.h"
#include "engine/ui/Graphic.h"

namespace eng {

// Which face a label uses: the plain one, or the bold display face for titles and numbers.
enum class TextFont { Plain = 0, Display = 1 };
ENG_ENUM(TextFont, {"Plain", 0}, {"Display", 1})
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
ENG_ENUM(TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
         {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8})

// A text label: lines of printable ASCII ('\n' breaks a line) in the element's rectangle, aligned by
// `alignment`, fontSize in canvas units. Glyphs come from a cache per face and size, so a label that changes
// every frame builds nothing; setting a text no longer than any before it allocates nothing.
class Text : public Graphic {
public:
    static constexpr size_t kReserved = 48;

    Text() { text.reserve(kReserved); }
    void Awake() override { text.reserve(kReserved); }

    std::string text;
    int fontSize = 40;
    TextFont font = TextFont::Plain;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Color outlineColor{0, 0, 0, 0};  // a drop shadow under the glyphs when its alpha is above 0

    void SetText(std::string_view t) { text.assign(t.data(), t.size()); }
    void SetNumber(long long n);
    const std::string& GetText() const { return text; }
};

}  // namespace eng
