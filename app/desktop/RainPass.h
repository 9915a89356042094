#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

namespace patrol {

class RainFall;
struct FrameView;

// Where a drop stands across the box that travels with the camera: at `anchor` (m, fixed in
// the world) plus a whole number of box sizes, inside [start, start + size). So the drops stay
// put in the world as the box moves, and fill it evenly wherever it is.
float RainWrap(float anchor, float start, float size);

// Rain streaks in a box that travels with the camera; each drop falls and wraps round.
class RainPass {
public:
    // On failure `error` gets why (the first error kept).
    explicit RainPass(std::string& error);
    ~RainPass();
    RainPass(const RainPass&) = delete;
    RainPass& operator=(const RainPass&) = delete;

    // `density` 0 to 1: the share of the rain's drops drawn. `time` in s.
    void Draw(const FrameView& view, const RainFall& rain, float density, float time);

private:
    GLuint program_ = 0, vao_ = 0, vbo_ = 0;
    GLint viewProj_ = -1, color_ = -1;
    std::vector<float> lines_;  // two points a drop, reused
};

}  // namespace patrol
