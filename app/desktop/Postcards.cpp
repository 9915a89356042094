/*
 * Builds small street scenes from boxes and named models and renders each into a texture for the
 * menus. A picture's name selects a Shot holding camera, sky colour and Pieces; Street lays out
 * the surroundings, and Backdrop or Card adds vehicles or animals. Render groups the pieces by
 * shape, runs the shadow, mesh and sky passes into a temporary framebuffer and copies the result
 * flipped into the returned texture. Picture keeps that texture until the destructor deletes it.
 * The ground is at y = 0 and the road runs along z.
 */
#include "app/desktop/Postcards.h"

#include <array>
#include <cmath>
#include <vector>

#include "app/desktop/FrameView.h"
#include "app/desktop/GlUtil.h"
#include "app/desktop/MeshBatches.h"
#include "app/desktop/MeshPass.h"
#include "app/desktop/ShadowPass.h"
#include "app/desktop/SkyPass.h"

namespace patrol {

namespace {

// One thing in a picture: a model of the kit (or a plain box), where it stands and its paint.
struct Piece {
    const char* model;  // nullptr: a plain box
    Vector3 size;       // m
    Vector3 at;         // m, the box's centre
    float yaw;          // degrees
    Color color;
    float roll = 0.f;     // degrees about the forward axis (tyres stand on edge)
    float surface = 0.f;  // 2 grass, 3 asphalt
};

// Size and fov have no defaults, so a Shot must be assigned whole before use. Render mixes `sky`
// into the zenith, horizon and ground colours.
struct Shot {
    int width, height;  // px
    Vector3 eye, target;
    float fov;  // degrees, vertical
    Vector3 sky;
    std::vector<Piece> pieces;
};

constexpr Color kPolice{0.1f, 0.2f, 0.6f, 1.f};
constexpr Color kGrass{0.33f, 0.52f, 0.27f, 1.f};
constexpr Color kAsphalt{0.22f, 0.22f, 0.24f, 1.f};
constexpr Color kSteel{0.55f, 0.57f, 0.6f, 1.f};
constexpr Color kRamp{0.85f, 0.65f, 0.1f, 1.f};
constexpr Color kTyre{0.08f, 0.08f, 0.09f, 1.f};
constexpr Color kFacades[] = {{0.78f, 0.74f, 0.66f, 1.f},
                              {0.62f, 0.64f, 0.68f, 1.f},
                              {0.72f, 0.55f, 0.45f, 1.f},
                              {0.85f, 0.82f, 0.76f, 1.f}};
constexpr Color kLeaves{0.22f, 0.45f, 0.2f, 1.f};

// The street every picture stands in: grass, a road along z, pavements, lamps, a row of
// buildings on each side and trees between them.
void Street(std::vector<Piece>& p, float roadWidth) {
    // The layers have different heights so that they do not fight for the same depth: the grass
    // ends at y = 0, the asphalt at 0.02 and the markings at 0.027.
    p.push_back({nullptr, {600.f, 1.f, 600.f}, {0.f, -0.5f, 0.f}, 0.f, kGrass, 0.f, 2.f});
    p.push_back({nullptr, {roadWidth, 0.02f, 400.f}, {0.f, 0.01f, 0.f}, 0.f, kAsphalt, 0.f, 3.f});
    p.push_back({"road-marks",
                 {roadWidth, 0.01f, 400.f},
                 {0.f, 0.022f, 0.f},
                 0.f,
                 {0.95f, 0.95f, 0.95f, 1.f}});
    for (float side : {-1.f, 1.f}) {
        // The kerb on local +x already faces the road on the -x side; the other side needs the
        // half turn.
        p.push_back({"pavement",
                     {3.f, 0.12f, 400.f},
                     {side * (roadWidth * 0.5f + 1.5f), 0.06f, 0.f},
                     side < 0 ? 0.f : 180.f,
                     {0.62f, 0.62f, 0.6f, 1.f}});
        for (int i = 0; i < 12; ++i) {
            // Buildings 16 m deep stand every 22 m, so gaps are 6 m and the lamp at z + 11 is in
            // the middle of one. The 9 m shift keeps the two rows from lining up.
            const float z = -60.f + 22.f * static_cast<float>(i) + (side < 0 ? 0.f : 9.f);
            // Varies from 8 to 24 m without a random source. For i = 1 the +x side gets 7 % 5 = 2,
            // so 16 m, and the -x side 10 % 5 = 0, so 8 m.
            const float h = 8.f + static_cast<float>((i * 7 + (side < 0 ? 3 : 0)) % 5) * 4.f;
            p.push_back({"building",
                         {14.f, h, 16.f},
                         {side * (roadWidth * 0.5f + 14.f), h * 0.5f, z},
                         0.f,
                         kFacades[static_cast<std::size_t>(i + (side < 0 ? 0 : 2)) % 4]});
            p.push_back({"street-light",
                         {0.5f, 7.5f, 2.6f},
                         {side * (roadWidth * 0.5f + 0.6f), 3.75f, z + 11.f},
                         side < 0 ? 90.f : -90.f,
                         {0.35f, 0.37f, 0.4f, 1.f}});
            p.push_back({"tree",
                         {3.3f, 6.f, 3.3f},
                         {side * (roadWidth * 0.5f + 5.5f), 3.f, z + 5.f},
                         static_cast<float>(i) * 40.f,
                         kLeaves});
        }
    }
}

// A carrier: deck on wheels, its cab ahead and the ramp behind, with `cargo` standing on it.
void Carrier(std::vector<Piece>& p, Vector3 at, float length, const Piece& cargo) {
    // `at` is the ground point under the deck's middle.
    constexpr float kDeckTop = 1.5f, kWidth = 2.6f;
    p.push_back(
        {"deck", {kWidth, 0.3f, length}, at + Vector3{0.f, kDeckTop - 0.15f, 0.f}, 0.f, kSteel});
    p.push_back({"truck-cab",
                 {kWidth, 3.2f, 3.f},
                 at + Vector3{0.f, 1.6f, length * 0.5f + 1.8f},
                 0.f,
                 kPolice});
    for (float side : {-1.f, 1.f}) {
        p.push_back({"rail",
                     {0.1f, 0.4f, length},
                     at + Vector3{side * (kWidth * 0.5f - 0.05f), kDeckTop + 0.2f, 0.f},
                     0.f,
                     kSteel});
        // Two axles under the rear half and one under the cab. Roll 90 turns the tyre's 0.35 m
        // thickness along x, and its 1 m diameter needs the centre at 0.5 m to touch the ground.
        for (float z : {-length * 0.35f, -length * 0.2f, length * 0.5f + 1.8f})
            p.push_back(
                {"tyre", {1.f, 0.35f, 1.f}, at + Vector3{side * 1.1f, 0.5f, z}, 0.f, kTyre, 90.f});
    }
    // The cargo's position is relative to the middle of the deck's top, so its y must be half its
    // height: a 1.4 m car passes 0.7 and is centred at 2.2 m.
    Piece c = cargo;
    c.at = c.at + at + Vector3{0.f, kDeckTop, 0.f};
    p.push_back(c);
}

// A cameraSide of -1 mirrors the eye, target, carrier and loose car across the road's centre line;
// the street stays as it is.
Shot Backdrop(Vector3 sky, float cameraSide) {
    // The carrier stands right of the middle, under the menu's buttons.
    Shot s{960, 540, {-7.f * cameraSide, 4.f, -22.f}, {-5.f * cameraSide, 1.4f, 3.f}, 42.f,
           sky, {}};
    Street(s.pieces, 12.f);
    Carrier(s.pieces, {2.f * cameraSide, 0.f, 0.f}, 12.f,
            {"police-car-whole", {1.8f, 1.4f, 4.4f}, {0.f, 0.7f, -1.f}, 0.f, kPolice});
    s.pieces.push_back({"police-car-whole",
                        {1.8f, 1.4f, 4.4f},
                        {-2.5f * cameraSide, 0.7f, -8.f},
                        0.f,
                        {0.9f, 0.9f, 0.95f, 1.f}});
    return s;
}

// Modes 1 to 4 have their own case and any other value gets the animals; Render passes only 1 to
// 5. The camera set first holds unless a case moves it.
Shot Card(int mode) {
    Shot s{380, 200, {6.5f, 3.6f, -8.5f}, {0.f, 1.4f, 0.f}, 40.f, {0.55f, 0.75f, 0.95f}, {}};
    Street(s.pieces, 10.f);
    switch (mode) {
        case 1:
            Carrier(s.pieces, {0.f, 0.f, 2.f}, 8.f,
                    {"police-car-whole", {1.8f, 1.4f, 4.4f}, {0.f, 0.7f, 0.f}, 0.f, kPolice});
            break;
        case 2:
            Carrier(
                s.pieces, {0.f, 0.f, 1.f}, 10.f,
                {"limousine-whole", {1.9f, 1.5f, 6.2f}, {0.f, 0.75f, 0.f}, 0.f, Color::Black()});
            break;
        case 3:
            // The truck's box ends at 1.9 + 1.5 = 3.4 m, which is also the load's underside (4.15
            // - 0.75), so a change to either height must move the load.
            s.pieces.push_back({"truck", {2.6f, 3.f, 13.f}, {0.f, 1.9f, 1.f}, 0.f, kPolice});
            s.pieces.push_back(
                {"load-limos", {1.9f, 1.5f, 10.f}, {0.f, 4.15f, 0.f}, 0.f, Color::Black()});
            for (float side : {-1.f, 1.f})
                for (float z : {-4.f, 6.f})
                    s.pieces.push_back(
                        {"tyre", {1.f, 0.35f, 1.f}, {side * 1.2f, 0.5f, z}, 0.f, kTyre, 90.f});
            // The load reaches 4.9 m, so the eye stands farther back and the target is raised.
            s.eye = {9.f, 5.f, -12.f};
            s.target = {0.f, 2.2f, 1.f};
            break;
        case 4:
            // The ramp's box starts at z = 0.5 and the car ends at -1.3, leaving 1.8 m between
            // them.
            s.pieces.push_back({"ramp", {3.f, 1.4f, 5.f}, {0.f, 0.7f, 3.f}, 0.f, kRamp});
            s.pieces.push_back({"police-car-whole",
                                {1.8f, 1.4f, 4.4f},
                                {0.f, 0.7f, -3.5f},
                                0.f,
                                {0.9f, 0.9f, 0.95f, 1.f}});
            break;
        default: {
            const Color dog{0.6f, 0.4f, 0.2f, 1.f}, horse{0.4f, 0.25f, 0.1f, 1.f};
            // Body, head and four legs each, rounded as the game's animals are.
            auto animal = [&](Vector3 at, float len, float height, Color coat) {
                // The body's centre is 0.17 of the height above the legs, just less than its
                // half-height of 0.175, so the two overlap and no gap shows. The 1.7 m horse has
                // legs up to 0.85 m and a body from about 0.84 m.
                const float legs = height * 0.5f;
                s.pieces.push_back({"rounded",
                                    {len * 0.35f, height * 0.35f, len * 0.75f},
                                    at + Vector3{0.f, legs + height * 0.17f, 0.f},
                                    0.f,
                                    coat});
                // The head starts at 0.3 of the length and the body ends at 0.375, which joins
                // them without a neck.
                s.pieces.push_back({"rounded",
                                    {len * 0.25f, height * 0.25f, len * 0.3f},
                                    at + Vector3{0.f, height * 0.85f, len * 0.45f},
                                    0.f,
                                    coat});
                for (float x : {-1.f, 1.f})
                    for (float z : {-1.f, 1.f})
                        s.pieces.push_back(
                            {"rounded",
                             {0.12f * height, legs, 0.12f * height},
                             at + Vector3{x * len * 0.12f, legs * 0.5f, z * len * 0.28f},
                             0.f,
                             coat});
            };
            animal({-1.2f, 0.f, 0.f}, 2.2f, 1.7f, horse);
            animal({1.2f, 0.f, -0.5f}, 1.1f, 0.8f, dog);
            s.eye = {5.f, 2.4f, -6.f};
            s.target = {0.f, 0.8f, 0.f};
            break;
        }
    }
    return s;
}

// The matrix is column by column: the rotated axes scaled by the size, then the centre. Roll
// applies before yaw, so a piece tips about its own forward axis and is then turned.
Instance Place(const Piece& p) {
    const Quaternion q = Quaternion::Euler(0.f, p.yaw, 0.f) * Quaternion::Euler(0.f, 0.f, p.roll);
    const Vector3 x = q.Rotate({1.f, 0.f, 0.f}) * p.size.x;
    const Vector3 y = q.Rotate({0.f, 1.f, 0.f}) * p.size.y;
    const Vector3 z = q.Rotate({0.f, 0.f, 1.f}) * p.size.z;
    return {
        {x.x, x.y, x.z, 0.f, y.x, y.y, y.z, 0.f, z.x, z.y, z.z, 0.f, p.at.x, p.at.y, p.at.z, 1.f},
        p.color,
        {0.f, p.surface, 0.3f, 0.f}};
}

}  // namespace

// Needs the GL context still current.
Postcards::~Postcards() {
    for (auto& [name, texture] : pictures_)
        if (texture) glDeleteTextures(1, &texture);
}

GLuint Postcards::Picture(const std::string& name) {
    // A rejected name is stored as 0 too, so asking again costs only a lookup. The map owns the
    // texture; callers must not delete it.
    if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
    const GLuint texture = Render(name);
    pictures_[name] = texture;
    return texture;
}

GLuint Postcards::Render(const std::string& name) {
    // Each branch assigns the whole shot or returns, and an unknown name leaves before any GL
    // state changes.
    Shot shot;
    if (name == "menu_bg_city") {
        shot = Backdrop({0.55f, 0.75f, 0.95f}, 1.f);
    } else if (name == "menu_bg_harbour") {
        shot = Backdrop({0.6f, 0.82f, 0.95f}, -1.f);
    } else if (name == "menu_bg_highway") {
        shot = Backdrop({0.98f, 0.62f, 0.42f}, 1.f);
        shot.eye = {-5.f, 3.f, -20.f};
    } else if (name.starts_with("mode_card_") && name.size() == 11 && name[10] >= '1' &&
               name[10] <= '5') {
        // With the length fixed at 11, index 10 is the whole number: "mode_card_3" gives 3, while
        // "mode_card_12" is refused.
        shot = Card(name[10] - '0');
    } else {
        return 0;
    }

    GLint target = 0, viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Drawn into a framebuffer with depth, then turned top row first into the picture.
    GLuint fbo = 0, colour = 0, depth = 0, flipFbo = 0, picture = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, shot.width, shot.height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, shot.width, shot.height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glViewport(0, 0, shot.width, shot.height);
    // Scissor and depth mask also affect glClear, so values left by earlier drawing could keep
    // parts of the new buffers uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const FrameView view =
        FrameView::Looking(shot.eye, shot.target, shot.fov, shot.width, shot.height);
    FrameLight light;
    light.sunDir = Vector3{-0.35f, -0.85f, 0.4f}.Normalized();
    light.sunColor = {1.f, 0.96f, 0.88f};
    light.ambient = {0.42f, 0.45f, 0.52f};
    // Each colour is a mix starting from the sky: a red of 0.55 becomes 0.55 - 0.43 * 0.45 = 0.36
    // at the zenith and 0.55 + 0.45 * 0.3 = 0.69 at the horizon.
    light.zenith = shot.sky + (Vector3{0.12f, 0.25f, 0.55f} - shot.sky) * 0.45f;
    light.horizon = shot.sky + (Vector3{1.f, 1.f, 1.f} - shot.sky) * 0.3f;
    light.ground = light.horizon * 0.55f;
    light.fogDensity = 0.004f;
    const SunView sun = SunView::For(light.sunDir, view);

    MeshBatches batches;
    // Lists are indexed by shape id. A model built in the loop may get an id past this count, so
    // the loop lengthens all three lists when needed.
    const auto count = static_cast<std::size_t>(shapes_.Count());
    batches.opaque.resize(count);
    batches.blended.resize(count);
    batches.casters.resize(count);
    for (const Piece& p : shot.pieces) {
        // Stays the plain box when there is no model or its name is unknown.
        int id = kBox;
        if (p.model) {
            const int model = shapes_.Model(p.model, p.size);
            if (model >= 0) id = model;
        }
        const auto slot = static_cast<std::size_t>(id);
        for (ShapeLists* lists : {&batches.opaque, &batches.blended, &batches.casters})
            if (lists->size() <= slot) lists->resize(slot + 1);
        const Instance in = Place(p);
        batches.opaque[slot].push_back(in);
        // Keeps only the 600 m grass slab out of the shadow map; the road is long in z but narrow
        // in x, so it stays in.
        if (p.size.x < 100.f) batches.casters[slot].push_back(in);
    }
    // Must come before DrawOpaque, which takes the shadow texture.
    shadow_.Draw(shapes_, batches.casters, sun, shot.width, shot.height);
    meshes_.DrawOpaque(shapes_, batches, view, light, sun, shadow_.Texture(), 0.f);
    sky_.Draw(view, light, 0.f);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    glGenTextures(1, &picture);
    glBindTexture(GL_TEXTURE_2D, picture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, shot.width, shot.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    gl::SmoothClampedTexture();
    glGenFramebuffers(1, &flipFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, flipFbo);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    // The destination's y runs from height down to 0, which turns GL's bottom-first rows top
    // first. Both sizes match, so pixels copy one to one.
    glBlitFramebuffer(0, 0, shot.width, shot.height, 0, shot.height, shot.width, 0,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);

    // Sets the draw and read bindings together, ending the split made for the blit. It precedes
    // the deletes because deleting a bound framebuffer resets the binding to 0. The picture
    // outlives flipFbo, which only refers to it.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glDeleteFramebuffers(1, &flipFbo);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
    return picture;
}

}  // namespace patrol
