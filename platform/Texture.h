#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace patrol {

// A picture in memory. A texture is created with a size and format; loading an encoded picture
// (JPEG or PNG) replaces both with the picture's own, as RGBA with 8 bits per channel.
class Texture {
public:
    enum class Format { RGBA32, DXT1 };

    Texture(int width, int height, Format format, bool mipmaps);

    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }
    bool mipmaps() const { return mipmaps_; }
    // Row-major RGBA, top row first; empty until a picture has been loaded. A loaded picture
    // is decoded here, the first time its pixels are asked for, so a picture nobody shows
    // (headless) costs its header only; empty when its data turns out broken (DecodeError).
    const std::vector<std::uint8_t>& Pixels() const;
    const std::string& DecodeError() const { return decodeError_; }

    // Takes `encoded` as this texture's picture: its size and format at once, its pixels when
    // first asked for. On a picture whose header cannot be read the texture is unchanged and
    // `error` (when given) says why.
    bool LoadImage(std::span<const std::uint8_t> encoded, std::string* error = nullptr);

private:
    int width_;
    int height_;
    Format format_;
    bool mipmaps_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::vector<std::uint8_t> encoded_;  // not decoded yet
    mutable std::string decodeError_;
};

// A rectangle of a texture as a UI image shows it.
struct Sprite {
    struct Rect {
        float x = 0.f;
        float y = 0.f;
        float width = 0.f;
        float height = 0.f;
    };
    std::shared_ptr<const Texture> texture;
    Rect rect;                  // pixels of the texture
    Vector2 pivot{0.5f, 0.5f};  // 0..1 of the rectangle
    float pixelsPerUnit = 100.f;

    static std::shared_ptr<const Sprite> Create(std::shared_ptr<const Texture> texture, Rect rect,
                                                Vector2 pivot, float pixelsPerUnit);
};

}  // namespace patrol
