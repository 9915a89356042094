#include "app/desktop/TextFit.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace patrol {

TextExtent MeasureWithFont(TTF_Font* font, const std::string& text, int wrap) {
    if (!font) return {};
    int w = 0, h = 0;
    if (wrap == 0) {
        TTF_SizeUTF8(font, text.c_str(), &w, &h);
    } else if (SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
                   font, text.c_str(), {255, 255, 255, 255}, static_cast<Uint32>(wrap))) {
        w = s->w;
        h = s->h;
        SDL_FreeSurface(s);
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

namespace {
constexpr float kSlackPx = 1.f;  // a pixel over the box's edge is not seen
// A line's height counts room for accents and descenders its letters may not use: it may reach
// this far past its box before it is drawn smaller.
constexpr float kLineHeightSlack = 1.1f;

bool LineFits(TextExtent e, float boxWidth, float boxHeight) {
    return e.width <= boxWidth + kSlackPx && e.height <= boxHeight * kLineHeightSlack + kSlackPx;
}
}  // namespace

bool Overflows(const TextLayout& layout, TextExtent extent, float boxWidth, float boxHeight) {
    if (layout.wrap == 0) return extent.width > boxWidth + kSlackPx;
    return extent.height > boxHeight + kSlackPx;
}

TextLayout FitText(const MeasureText& measure, TextSizes sizes, float boxWidth, float boxHeight,
                   bool oneLine, bool mayShrink) {
    const int px = std::max(sizes.px, 1);
    const TextExtent line = measure(px, 0);
    if (LineFits(line, boxWidth, boxHeight)) return {px, 0};
    if (oneLine) {
        // From the proportional guess, step down until the measured line fits both ways.
        TextExtent e = line;
        int size = px;
        for (;;) {
            const float across = boxWidth / std::max(e.width, 1.f);
            const float down = boxHeight * kLineHeightSlack / std::max(e.height, 1.f);
            const float ratio = std::min(across, down);
            size =
                std::min(size - 1, static_cast<int>(std::floor(static_cast<float>(size) * ratio)));
            if (size < std::max(sizes.shrinkPx, 1)) break;
            e = measure(size, 0);
            if (LineFits(e, boxWidth, boxHeight)) return {size, 0};
        }
    }
    const int wrap = std::max(1, static_cast<int>(std::floor(boxWidth)));
    if (!mayShrink || measure(px, wrap).height <= boxHeight + kSlackPx) return {px, wrap};
    // The largest size whose wrapped lines fit the box's height.
    int lo = std::max(sizes.minPx, 1), hi = px - 1, best = 0;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (measure(mid, wrap).height <= boxHeight + kSlackPx) {
            best = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    if (best > 0) return {best, wrap};
    // A label no size fits: one readable line, a little wider than its box, rather than a
    // scroll bar beside two cut lines.
    if (oneLine) return {std::max(sizes.minPx, 1), 0};
    return {px, wrap};
}

}  // namespace patrol
