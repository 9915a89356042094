/*
 * Holds a picture in encoded form until its pixels are wanted, then swaps it for decoded RGBA.
 * Loading reads only the header and stores a copy of the bytes; the first pixel request decodes
 * them and frees that copy. Until then a non-empty encoded buffer marks the picture as pending.
 */
#include "platform/Texture.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>

namespace patrol {

Texture::Texture(int width, int height, Format format, bool mipmaps)
    : width_(width), height_(height), format_(format), mipmaps_(mipmaps) {}

bool Texture::LoadImage(std::span<const std::uint8_t> encoded, std::string* error) {
    // The decoder takes its length as an int, so larger buffers are refused before the cast.
    if (encoded.empty() || encoded.size() > static_cast<std::size_t>(INT_MAX)) {
        if (error) *error = encoded.empty() ? "no picture data" : "picture data too large";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(encoded.data(), static_cast<int>(encoded.size()), &w, &h,
                               &channels)) {
        if (error) *error = std::string("cannot decode the picture: ") + stbi_failure_reason();
        return false;
    }
    // Members change only after the header has been read, which keeps the old picture on failure.
    encoded_.assign(encoded.begin(), encoded.end());
    pixels_.clear();
    decodeError_.clear();
    width_ = w;
    height_ = h;
    format_ = Format::RGBA32;
    return true;
}

const std::vector<std::uint8_t>& Texture::Pixels() const {
    if (encoded_.empty()) return pixels_;
    int w = 0, h = 0, channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(encoded_.data(), static_cast<int>(encoded_.size()), &w,
                                             &h, &channels, STBI_rgb_alpha);
    // Dropped whether or not decoding worked, so a broken picture is tried once and later calls
    // return the empty pixels.
    encoded_.clear();
    encoded_.shrink_to_fit();
    if (!decoded || w != width_ || h != height_) {
        decodeError_ = std::string("cannot decode the picture: ") +
                       (decoded ? "its size changed" : stbi_failure_reason());
        if (decoded) stbi_image_free(decoded);
        return pixels_;
    }
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    pixels_.assign(decoded, decoded + bytes);
    stbi_image_free(decoded);
    return pixels_;
}

std::shared_ptr<const Sprite> Sprite::Create(std::shared_ptr<const Texture> texture, Rect rect,
                                             Vector2 pivot, float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

}  // namespace patrol
