/*
 * Draws a frame's gathered meshes with one shader program for each kind of surface, in a variant
 * that reads the sun's shadow map and one that does not. DrawOpaque must run first: it binds the
 * map, picks the variant in `kinds_` and sets the uniforms of all programs, and DrawBlended relies
 * on all three. Both hand their lists to DrawLists, which uploads a set of instances and draws it
 * shape by shape. Solid surfaces write depth; the see-through ones are then blended over them,
 * tested against that depth but not adding to it.
 */
#include "app/desktop/MeshPass.h"

#include <string>

#include "app/desktop/FrameView.h"

namespace patrol {

namespace {

// One source for every kind of surface; each kind is compiled on its own (KIND below), since a
// software rasteriser runs every branch of a shader for every pixel. What is the same across a
// flat face (the sun's angle, the ambient, lamps and glow) is lit once a vertex; a pixel only
// adds its shadow, its highlight and its fog.
constexpr const char* kKinds = R"(
#define SOLID 0
#define GRASS 1
#define ASPHALT 2
#define WATER 3
#define BLOB 4
uniform vec3 sunDir;  // the way the light travels
// The highlight's power by squaring (32, or 64 for water): pow() costs a log and an exp a pixel
// on a software rasteriser.
float Shine(vec3 n, vec3 v) {
    float sp = max(dot(n, normalize(v - sunDir)), 0.0);
    sp *= sp; sp *= sp; sp *= sp; sp *= sp; sp *= sp;
    return sp;
}
)";

constexpr const char* kMeshVs = R"(
layout(location = 0) in vec3 pos;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 m0;
layout(location = 3) in vec4 m1;
layout(location = 4) in vec4 m2;
layout(location = 5) in vec4 m3;
layout(location = 6) in vec4 color;
layout(location = 7) in vec4 params;  // glow, water, shine, blob shadow
layout(location = 8) in vec4 tone;  // rgb; a = 1: a fixed colour, 0: the material's times rgb
layout(location = 9) in vec2 lamp;  // emit, shine (below 0: the material's)
uniform mat4 viewProj;
uniform mat4 lightViewProj;
uniform vec3 sunColor;
uniform vec3 ambient;
uniform vec3 camPos;
uniform float time;
uniform bool twoSided;  // an open or see-through shape: a face seen from behind is lit as that side
out vec3 toEye;
out vec3 sunPos;    // in the shadow map: 0-1 across, depth
out vec4 vLit;      // rgb: what the shadow leaves alone (ambient, lamps, glow); a: alpha
#if KIND == SOLID
out vec4 vSun;      // rgb: the sun's light and highlight, before the shadow; a: how much the fog takes
#else
out vec4 vSun;      // rgb: the sun's diffuse light, before the shadow; a: highlight strength
out vec4 vNormal;   // xyz: world normal; w: how much the fog takes
#endif
#if KIND == BLOB
out vec2 localPos;
#endif
void main() {
    mat4 model = mat4(m0, m1, m2, m3);
    vec4 w = model * vec4(pos, 1.0);
    // Inverse transpose of rotation * scale: the rotation over the squared scale.
    vec3 s2 = vec3(dot(m0.xyz, m0.xyz), dot(m1.xyz, m1.xyz), dot(m2.xyz, m2.xyz));
    vec3 n = normalize(mat3(model) * (normal / max(s2, vec3(1e-8))));
    toEye = camPos - w.xyz;
    // A flat open face is seen from the same side at all its corners.
    if (twoSided && dot(n, toEye) < 0.0) n = -n;
    // Pushed off the surface along its normal, so a face does not shadow itself. The sun's
    // view is orthographic: what it maps stays linear across the triangle.
    vec4 sun = lightViewProj * vec4(w.xyz + n * 0.06, 1.0);
    sunPos = sun.xyz * 0.5 + 0.5;
    gl_Position = viewProj * w;
#if KIND == BLOB
    localPos = pos.xz;
    vLit = vec4(0.0, 0.0, 0.0, color.a);
#else
    vec3 base = mix(color.rgb * tone.rgb, tone.rgb, tone.a);
    float alpha = color.a;
    float shine = lamp.y < 0.0 ? params.z : lamp.y;
    float diffuse = max(dot(n, -sunDir), 0.0);
    vec3 lit = base * ambient * (0.6 + 0.4 * n.y);
    vec3 direct = base * sunColor * diffuse;
    // Faces turned from the sun catch no highlight.
    float highlight = diffuse > 0.0 ? shine : 0.0;
    // Lit from within: 0 to 1, or 2 and 3 flashing in turn.
    float emit = lamp.x;
    if (emit > 1.5) emit = step(0.5, fract(time * 2.2 + (emit > 2.5 ? 0.5 : 0.0))) * 1.4 + 0.15;
    float e = clamp(emit, 0.0, 1.0);
    lit = lit * (1.0 - e) + (base * 1.25 + 0.05) * e + base * max(emit - 1.0, 0.0);
    direct *= 1.0 - e;
    highlight *= 1.0 - e;
    float g = params.x * (0.6 + 0.4 * sin(time * 4.0));
    lit = mix(lit, base * 1.3 + 0.15, g);
    direct *= 1.0 - g;
    highlight *= 1.0 - g;
    alpha = mix(alpha, min(alpha + 0.25, 1.0), g);
#if KIND == WATER
    vLit = vec4(base, alpha);  // the waves light it a pixel at a time
#else
    vLit = vec4(lit, alpha);
#endif
    // What glows (the zone, the pad's column) is a light: it shows through the fog and rain.
    float fogged = 1.0 - 0.75 * params.x;
#if KIND == SOLID
    // Things are small next to the ground: their highlight is found at the corners.
    vSun = vec4(direct + sunColor * (highlight * Shine(n, normalize(toEye))), fogged);
#else
    vSun = vec4(direct, highlight);
    vNormal = vec4(n, fogged);
#endif
#endif
})";

// Adds shadow, surface grain, highlight and fog to what the corners worked out. The shadow fades
// out over the outer fifth of the map's half width: at 0.9 of the way to the edge it counts half,
// and outside it is gone. Fog grows with the distance, taken from its square by the inverse root.
// ToneMap leaves values up to 0.7 alone and brings 1.0 down to about 0.9. A blob only writes black
// with an alpha that is full up to 0.15 from the plane's centre and gone at 0.5.
constexpr const char* kMeshFs = R"(
in vec3 toEye;
in vec3 sunPos;
in vec4 vLit;
in vec4 vSun;
#if KIND == BLOB
in vec2 localPos;
#elif KIND != SOLID
in vec4 vNormal;
#endif
uniform vec3 sunColor;
uniform vec3 ambient;
uniform vec3 skyColor;
uniform vec3 fogColor;
uniform float fogDensity;
uniform vec3 camPos;
uniform float time;
uniform sampler2DShadow shadowMap;
out vec4 frag;
// Light past full is rolled off instead of clipped: lit paint, glare and lamps keep their hue.
vec3 ToneMap(vec3 c) {
    vec3 over = max(c - 0.7, 0.0);
    return min(c, 0.7) + over / (1.0 + over * 1.6);
}
// How much of the sun reaches this point: one filtered tap of the map (the hardware compares a
// 2x2 texel block), fading out towards the map's edge, where the blob shadows take over.
float Sunlit() {
    vec2 edge = abs(sunPos.xy - 0.5) * 2.0;
    float reach = max(edge.x, edge.y);
    float s = texture(shadowMap, vec3(clamp(sunPos.xy, 0.0, 1.0), min(sunPos.z - 0.0004, 1.0)));
    return mix(s, 1.0, smoothstep(0.8, 1.0, reach));
}
#if KIND == GRASS || KIND == ASPHALT
// A steady random value for each cell of the grid, without the sine a hash often uses.
float Grain(vec2 p) {
    vec3 q = fract(floor(p).xyx * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
// Close to sin(x) (within 0.06), at a few multiplies instead of a polynomial series.
float Wave(float x) {
    float y = fract(x * 0.15915494 + 0.5) * 2.0 - 1.0;
    return 4.0 * y * (1.0 - abs(y));
}
#endif
void main() {
#if KIND == BLOB
    float d = length(localPos * 2.0);
    frag = vec4(0.0, 0.0, 0.0, (1.0 - smoothstep(0.3, 1.0, d)) * vLit.a);
#else
    float d2 = dot(toEye, toEye);
    vec3 v = toEye * inversesqrt(max(d2, 1e-8));
#if SUNLIT
    float s = Sunlit();
#else
    float s = 1.0;
#endif
    vec3 lit = vLit.rgb;
    vec3 direct = vSun.rgb;
    float alpha = vLit.a;
#if KIND == GRASS || KIND == ASPHALT
    // Grass and asphalt: patches and grain from the world position, no picture to fetch.
    vec3 p = camPos - toEye;
#if KIND == ASPHALT
    float k = 0.96 + 0.05 * Grain(p.xz * 2.5);
#else
    float k = 0.92 + 0.06 * Grain(p.xz * 0.6) +
              0.1 * Wave(p.x * 0.045 + Wave(p.z * 0.03) * 2.0) * Wave(p.z * 0.05);
#endif
    lit *= k;
    direct *= k;
#endif
#if KIND == WATER
    vec2 p = (camPos - toEye).xz;
    vec3 n = normalize(vec3(0.07 * sin(p.x * 0.35 + time * 1.7) + 0.05 * sin(p.y * 0.9 - time * 2.3),
                            1.0,
                            0.07 * cos(p.y * 0.3 + time * 1.1) + 0.05 * cos(p.x * 0.8 + time * 2.0)));
    float diffuse = max(dot(n, -sunDir), 0.0) * s;
    vec3 base = vLit.rgb;
    lit = base * ambient * (0.6 + 0.4 * n.y);
    float sp = Shine(n, v);
    sp *= sp;
    vec3 highlight = sunColor * 1.2 * sp;
    vec3 colour = lit + base * sunColor * diffuse + highlight;
    float f = 1.0 - max(dot(n, v), 0.0);
    colour = mix(colour, skyColor, 0.25 + 0.6 * f * f * f) + highlight;
    alpha = max(alpha, 0.85);
#elif KIND == SOLID
    vec3 colour = lit + direct * s;
#else
    vec3 colour = lit + (direct + sunColor * (vSun.a * Shine(vNormal.xyz, v))) * s;
#endif
#if KIND == SOLID
    float fogged = vSun.a;
#else
    float fogged = vNormal.w;
#endif
    float fog = (1.0 - exp(-fogDensity * d2 * inversesqrt(max(d2, 1e-8)))) * fogged;
    frag = vec4(ToneMap(mix(colour, fogColor, fog)), alpha);
#endif
})";

// Sets the uniform of the program in use, so glUseProgram must come first.
void Uniform(GLint at, Vector3 v) {
    glUniform3f(at, v.x, v.y, v.z);
}

}  // namespace

MeshPass::MeshPass(std::string& error) {
    // Checks the count only. The kinds also index `programs_`, so their order must follow the
    // defines in kKinds.
    static_assert(kKindCount == 5, "the kinds match the shader's KIND values");
    // Each kind twice: reading the sun's shadow map, and for a frame without one.
    for (std::size_t k = 0; k < programs_.size(); ++k) {
        // GLSL wants #version ahead of everything else, so it leads. With five kinds, k = 7 gives
        // KIND 2 and SUNLIT 0: asphalt without a shadow map. Both stages share this head, which
        // keeps their inputs and outputs in step.
        const std::string head = std::string("#version 330 core\n") + kKinds + "#define KIND " +
                                 std::to_string(k % kKindCount) + "\n#define SUNLIT " +
                                 (k < kKindCount ? "1" : "0") + "\n";
        const std::string vs = head + kMeshVs, fs = head + kMeshFs;
        Program& p = programs_[k];
        p.id = gl::Program(vs.c_str(), fs.c_str(), error);
        auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
        // The locations are matched to the fields by position, so a name added or moved here needs
        // the same change in the fields. A uniform that a kind does not use gets -1.
        p.loc = {at("viewProj"), at("lightViewProj"), at("sunDir"),    at("sunColor"),
                 at("ambient"),  at("skyColor"),      at("fogColor"),  at("fogDensity"),
                 at("camPos"),   at("time"),          at("shadowMap"), at("twoSided")};
    }
}

MeshPass::~MeshPass() {
    // Needs the GL context to be current still.
    for (const Program& p : programs_) glDeleteProgram(p.id);
}

void MeshPass::DrawOpaque(ShapeSet& shapes, const MeshBatches& batches, const FrameView& view,
                          const FrameLight& light, const SunView& sun, GLuint shadowMap,
                          float time) {
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // DrawBlended leaves depth writes off and blending on, so both are set anew for each frame.
    glDepthMask(GL_TRUE);
    // Unit 1 is the one the `shadowMap` sampler is pointed at below. A sampler2DShadow also needs
    // the texture's compare mode switched on. Unit 0 is made active again so that later binds do
    // not replace the map.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glActiveTexture(GL_TEXTURE0);
    // Without a map every point is sunlit: its shaders do not look it up.
    kinds_ = shadowMap ? &programs_[0] : &programs_[kKindCount];
    // Uniforms belong to a program and last until changed, so setting them all here also serves
    // DrawBlended and the list beyond the map. GL ignores a location of -1, which lets one loop
    // feed kinds that use different uniforms.
    for (const Program& p : programs_) {
        const auto& loc = p.loc;
        glUseProgram(p.id);
        glUniformMatrix4fv(loc.viewProj, 1, GL_FALSE, view.viewProj.data());
        glUniformMatrix4fv(loc.lightViewProj, 1, GL_FALSE, sun.viewProj.data());
        Uniform(loc.sunDir, light.sunDir);
        Uniform(loc.sunColor, light.sunColor);
        Uniform(loc.ambient, light.ambient);
        // Water reflects the same horizon colour that the fog fades to, so distant water and the
        // haze agree.
        Uniform(loc.skyColor, light.horizon);
        Uniform(loc.fogColor, light.horizon);
        glUniform1f(loc.fogDensity, light.fogDensity);
        Uniform(loc.camPos, view.eye);
        glUniform1f(loc.time, time);
        glUniform1i(loc.shadowMap, 1);
    }
    // Boxes are closed: their far faces are skipped. The world is left-handed, so a face
    // wound clockwise from outside reaches the screen counter-clockwise.
    glFrontFace(GL_CCW);
    // Near things first, then the ground they stand on: what is covered is skipped by the
    // depth test instead of shaded.
    DrawLists(shapes, kinds_[kSolid], batches.opaque, false, &batches.nearFirst);
    // Wholly off the map, every point reads as sunlit: the shader need not look.
    DrawLists(shapes, programs_[kKindCount + kSolid], batches.beyondMap, false);
    // Kept apart from the solids because their grain and highlight are worked out at each pixel.
    DrawLists(shapes, kinds_[kAsphalt], batches.asphalt, false);
    DrawLists(shapes, kinds_[kGrass], batches.grass, false);
    // DrawLists leaves culling as its last shape needed it; it is switched off for whatever draws
    // next.
    glDisable(GL_CULL_FACE);
}

// `order` holds shape ids, not positions, and must name every shape that has instances: with {6,
// 0}, shape 6 is drawn, then the boxes, and nothing else. Each id has to be a valid index into
// `lists`.
void MeshPass::DrawLists(ShapeSet& shapes, const Program& program, const ShapeLists& lists,
                         bool seeThrough, const std::vector<int>* order) {
    // DrawUploaded reads the lists of the latest Upload, so no other upload may come between this
    // and the draws below.
    shapes.Upload(lists);
    glUseProgram(program.id);
    // Without an order (a picture drawn once) every shape in turn.
    if (order && order->empty()) order = nullptr;
    const std::size_t count = order ? order->size() : lists.size();
    for (std::size_t i = 0; i < count; ++i) {
        const int shape = order ? (*order)[i] : static_cast<int>(i);
        // An empty list is passed over before any state is changed for it.
        if (lists[static_cast<std::size_t>(shape)].empty()) continue;
        // What can be seen through shows its far side too, lit as the side it is seen from.
        if (shapes.Closed(shape) && !seeThrough)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        // A plane has one normal for both sides, so it is turned towards the viewer. Solid
        // spheres, cylinders and ramps are drawn without culling too but keep their outward
        // normals, as the depth test hides their far faces.
        glUniform1i(program.loc.twoSided, seeThrough || shape == kPlane ? 1 : 0);
        shapes.DrawUploaded(shape);
    }
}

// Must follow DrawOpaque in the same frame, for the depth to test against as well as for the
// programs and their uniforms.
void MeshPass::DrawBlended(ShapeSet& shapes, const MeshBatches& batches) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5
    // = 1, where the colour's factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // See-through surfaces are still hidden by solid ones but do not cut holes in each other.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the blobs towards the viewer in depth, so they win over the ground they
    // lie on instead of flickering with it.
    glPolygonOffset(-1.f, -2.f);
    glUseProgram(kinds_[kBlob].id);
    shapes.Draw(kPlane, batches.blobs);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Blending depends on the order: water goes over the blob shadows, and the see-through and
    // glowing things go over the water.
    DrawLists(shapes, kinds_[kWater], batches.water, true);
    DrawLists(shapes, kinds_[kSolid], batches.blended, true);
    glDisable(GL_CULL_FACE);
}

}  // namespace patrol
