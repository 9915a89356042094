#pragma once

#include <memory>
#include <string>

namespace patrol {

class Scene;

// Draws the active scene with OpenGL 3.3 core: the 3D objects through the active camera with
// the highest depth, then the UI canvases in sorting order. Needs a current GL context.
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // False when the shaders or the font could not be set up; Error() says why.
    bool Ready() const;
    const char* Error() const;

    void Draw(Scene* scene, int windowWidth, int windowHeight);
    // A one-line message in a dark band across the top of the picture, over everything.
    void DrawNotice(const std::string& text, int windowWidth, int windowHeight);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace patrol
