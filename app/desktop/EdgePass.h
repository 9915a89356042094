#pragma once

#include <epoxy/gl.h>

#include <string>

namespace patrol {

// Smooths the world's jagged edges after it is drawn: the world goes into a picture of the
// window's size, and a full-screen pass writes it to the window, blended along the edges it
// finds from the brightness around each pixel. The UI is drawn after, crisp.
class EdgePass {
public:
    // On failure `error` gets why (the first error kept).
    explicit EdgePass(std::string& error);
    ~EdgePass();
    EdgePass(const EdgePass&) = delete;
    EdgePass& operator=(const EdgePass&) = delete;

    // The world's draws from here go into the picture; false when it could not be made (the
    // world is then drawn straight into the window).
    bool Begin(int width, int height);
    // The picture, smoothed, into the framebuffer that was bound at Begin.
    void Finish();

private:
    bool Fit(int width, int height);
    void Release();
    GLuint program_ = 0, vao_ = 0;
    GLint texel_ = -1, scene_ = -1;
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;  // px
    GLuint target_ = 0;           // bound at Begin
};

}  // namespace patrol
