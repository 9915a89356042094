#pragma once

#include <functional>
#include <string>

using TTF_Font = struct _TTF_Font;

namespace patrol {

// How big a text is drawn at a pixel size, on one line (wrap 0) or wrapped at a width; window px.
struct TextExtent {
    float width = 0.f;
    float height = 0.f;
};
using MeasureText = std::function<TextExtent(int px, int wrap)>;

// The extent of `text` in `font` (none for no font), measured without making a texture.
TextExtent MeasureWithFont(TTF_Font* font, const std::string& text, int wrap);

// How a text is drawn: its pixel size, and the width it wraps at (0: one line).
struct TextLayout {
    int px = 0;
    int wrap = 0;
    bool operator==(const TextLayout&) const = default;
};

struct TextSizes {
    int px = 0;        // the size asked for
    int shrinkPx = 0;  // the smallest a line may be shrunk to before it wraps instead
    int minPx = 0;     // the smallest readable size
};

// Chooses the layout of a text in a box (window px), in this order of preference: one line at
// its size; one line shrunk, not below `shrinkPx` (a text without line breaks only); wrapped at
// its size if the lines fit the box's height; wrapped smaller, not below `minPx` (unless
// `mayShrink` is false: a long text keeps its size and scrolls); else, for a text without line
// breaks, one line at `minPx` even if a little wider than the box; else wrapped at its size,
// taller than the box, to scroll. Sizes are measured, not scaled: hinted glyphs round their
// advances, so a font's width does not grow in proportion to its size.
TextLayout FitText(const MeasureText& measure, TextSizes sizes, float boxWidth, float boxHeight,
                   bool oneLine, bool mayShrink);

// Whether a layout's extent leaves the box (a one-line layout is only checked across: a line's
// height includes room above and below its letters).
bool Overflows(const TextLayout& layout, TextExtent extent, float boxWidth, float boxHeight);

}  // namespace patrol
