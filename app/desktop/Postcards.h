#pragma once

#include <epoxy/gl.h>

#include <map>
#include <string>

namespace patrol {

class MeshPass;
class ShadowPass;
class ShapeSet;
class SkyPass;

// Pictures of the game for the menus, rendered by the renderer's own passes from our models
// the first time a picture is asked for, then kept: the main menu's backdrops ("menu_bg_city",
// "menu_bg_harbour", "menu_bg_highway": a police car on a carrier in the street) and each mode
// card's vehicle ("mode_card_1" to "mode_card_5").
class Postcards {
public:
    Postcards(ShapeSet& shapes, MeshPass& meshes, SkyPass& sky, ShadowPass& shadow)
        : shapes_(shapes), meshes_(meshes), sky_(sky), shadow_(shadow) {}
    ~Postcards();
    Postcards(const Postcards&) = delete;
    Postcards& operator=(const Postcards&) = delete;

    // The picture's texture (top row first, as the UI's pictures are), or 0 for a name that
    // is not one of ours. Needs the GL context current; leaves the framebuffer and viewport
    // as they were.
    GLuint Picture(const std::string& name);

private:
    GLuint Render(const std::string& name);
    ShapeSet& shapes_;
    MeshPass& meshes_;
    SkyPass& sky_;
    ShadowPass& shadow_;
    std::map<std::string, GLuint> pictures_;  // 0: not ours
};

}  // namespace patrol
