// Draws the game's desktop icon: a patrol car seen from the front, light bar on its roof, on a
// night-blue tile. Shapes are signed distance fields, so every edge is anti-aliased at any size.
//
//   make-icon OUT.png [SIZE]   (SIZE in pixels, default 256)
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Rgba {
    float r, g, b, a;
};

// Distance to a rounded box centred at (cx, cy) with half sizes (hx, hy) and corner radius r;
// negative inside. All lengths in units of the icon's side (0..1).
float RoundedBox(float x, float y, float cx, float cy, float hx, float hy, float r) {
    const float qx = std::abs(x - cx) - hx + r;
    const float qy = std::abs(y - cy) - hy + r;
    const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - r;
}

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

// "Over" compositing of a shape with the coverage its distance gives at one pixel.
void Paint(Rgba& dst, Rgba src, float distance, float pixel) {
    const float coverage = std::clamp(0.5f - distance / pixel, 0.f, 1.f) * src.a;
    dst.r = src.r * coverage + dst.r * (1.f - coverage);
    dst.g = src.g * coverage + dst.g * (1.f - coverage);
    dst.b = src.b * coverage + dst.b * (1.f - coverage);
    dst.a = coverage + dst.a * (1.f - coverage);
}

Rgba Pixel(float x, float y, float pixel) {
    Rgba out{0.f, 0.f, 0.f, 0.f};
    // The tile, darker towards the bottom like a night road.
    const float t = y;
    Paint(out, {0.11f - 0.05f * t, 0.23f - 0.10f * t, 0.52f - 0.18f * t, 1.f},
          RoundedBox(x, y, 0.5f, 0.5f, 0.47f, 0.47f, 0.12f), pixel);
    // Light bar: red on the left, blue on the right, with a bright core each.
    Paint(out, {0.90f, 0.12f, 0.15f, 1.f}, RoundedBox(x, y, 0.40f, 0.25f, 0.10f, 0.045f, 0.03f),
          pixel);
    Paint(out, {0.15f, 0.45f, 1.00f, 1.f}, RoundedBox(x, y, 0.60f, 0.25f, 0.10f, 0.045f, 0.03f),
          pixel);
    Paint(out, {1.f, 0.75f, 0.75f, 0.8f}, Circle(x, y, 0.40f, 0.25f, 0.025f), pixel);
    Paint(out, {0.75f, 0.88f, 1.f, 0.8f}, Circle(x, y, 0.60f, 0.25f, 0.025f), pixel);
    // Cabin and windscreen.
    Paint(out, {0.94f, 0.95f, 0.97f, 1.f}, RoundedBox(x, y, 0.5f, 0.40f, 0.24f, 0.11f, 0.07f),
          pixel);
    Paint(out, {0.10f, 0.14f, 0.22f, 1.f}, RoundedBox(x, y, 0.5f, 0.41f, 0.19f, 0.07f, 0.04f),
          pixel);
    // Wheels below the body, then the body with its black stripe and headlights.
    Paint(out, {0.05f, 0.05f, 0.07f, 1.f}, RoundedBox(x, y, 0.29f, 0.74f, 0.06f, 0.08f, 0.03f),
          pixel);
    Paint(out, {0.05f, 0.05f, 0.07f, 1.f}, RoundedBox(x, y, 0.71f, 0.74f, 0.06f, 0.08f, 0.03f),
          pixel);
    Paint(out, {0.97f, 0.97f, 0.98f, 1.f}, RoundedBox(x, y, 0.5f, 0.60f, 0.33f, 0.11f, 0.06f),
          pixel);
    Paint(out, {0.08f, 0.09f, 0.12f, 1.f}, RoundedBox(x, y, 0.5f, 0.62f, 0.33f, 0.025f, 0.f),
          pixel);
    Paint(out, {1.f, 0.86f, 0.35f, 1.f}, Circle(x, y, 0.27f, 0.56f, 0.04f), pixel);
    Paint(out, {1.f, 0.86f, 0.35f, 1.f}, Circle(x, y, 0.73f, 0.56f, 0.04f), pixel);
    return out;
}

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: make-icon OUT.png [SIZE]\n";
        return 2;
    }
    const int size = argc == 3 ? std::atoi(argv[2]) : 256;
    if (size < 16 || size > 4096) {
        std::cerr << "make-icon: SIZE must be between 16 and 4096 pixels\n";
        return 2;
    }
    const auto side = static_cast<std::size_t>(size);
    const float pixel = 1.f / static_cast<float>(size);
    std::vector<std::uint8_t> image(side * side * 4);
    for (std::size_t row = 0; row < side; ++row)
        for (std::size_t col = 0; col < side; ++col) {
            // Colours are kept premultiplied while painting; PNG wants them straight.
            const Rgba p = Pixel((static_cast<float>(col) + 0.5f) * pixel,
                                 (static_cast<float>(row) + 0.5f) * pixel, pixel);
            const float unpremultiply = p.a > 0.f ? 1.f / p.a : 0.f;
            std::uint8_t* out = &image[(row * side + col) * 4];
            out[0] = Byte(p.r * unpremultiply);
            out[1] = Byte(p.g * unpremultiply);
            out[2] = Byte(p.b * unpremultiply);
            out[3] = Byte(p.a);
        }
    if (!stbi_write_png(argv[1], size, size, 4, image.data(), size * 4)) {
        std::cerr << "make-icon: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
