#include "app/desktop/MeshPass.h"

#include "app/desktop/FrameView.h"

namespace patrol {

namespace {

constexpr const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 pos;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 m0;
layout(location = 3) in vec4 m1;
layout(location = 4) in vec4 m2;
layout(location = 5) in vec4 m3;
layout(location = 6) in vec4 color;
layout(location = 7) in vec4 params;
layout(location = 8) in vec4 tone;  // rgb; a = 1: a fixed colour, 0: the material's times rgb
layout(location = 9) in vec2 lamp;  // emit, shine (below 0: the material's)
uniform mat4 viewProj;
uniform mat4 lightViewProj;
out vec3 worldPos;
out vec3 worldNormal;
out vec3 localPos;
out vec4 vColor;
out vec4 vParams;
out vec2 vLamp;
out vec3 sunPos;  // in the shadow map: 0-1 across, depth
void main() {
    mat4 model = mat4(m0, m1, m2, m3);
    vec4 w = model * vec4(pos, 1.0);
    // Inverse transpose of rotation * scale: the rotation over the squared scale.
    vec3 s2 = vec3(dot(m0.xyz, m0.xyz), dot(m1.xyz, m1.xyz), dot(m2.xyz, m2.xyz));
    worldNormal = mat3(model) * (normal / max(s2, vec3(1e-8)));
    worldPos = w.xyz;
    // Pushed off the surface along its normal, so a face does not shadow itself. The sun's
    // view is orthographic: what it maps stays linear across the triangle.
    vec4 sun = lightViewProj * vec4(w.xyz + normalize(worldNormal) * 0.06, 1.0);
    sunPos = sun.xyz * 0.5 + 0.5;
    localPos = pos;
    vColor = vec4(mix(color.rgb * tone.rgb, tone.rgb, tone.a), color.a);
    vParams = vec4(params.xy, lamp.y < 0.0 ? params.z : lamp.y, params.w);
    vLamp = lamp;
    gl_Position = viewProj * w;
})";

constexpr const char* kMeshFs = R"(#version 330 core
in vec3 worldPos;
in vec3 worldNormal;
in vec3 localPos;
in vec4 vColor;
in vec4 vParams;  // glow, water, shine, blob shadow
in vec2 vLamp;    // emit: 0 to 1 lit from within; 2 and 3 flashing in turn
uniform vec3 sunDir;     // the way the light travels
uniform vec3 sunColor;
uniform vec3 ambient;
uniform vec3 skyColor;
uniform vec3 fogColor;
uniform float fogDensity;
uniform vec3 camPos;
uniform float time;
uniform sampler2DShadow shadowMap;
in vec3 sunPos;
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
    if (reach >= 1.0) return 1.0;  // off the map: nothing to look up
    float s = texture(shadowMap, vec3(clamp(sunPos.xy, 0.0, 1.0), min(sunPos.z - 0.0004, 1.0)));
    return mix(s, 1.0, smoothstep(0.8, 1.0, reach));
}
void main() {
    if (vParams.w > 0.5) {
        float d = length(localPos.xz * 2.0);
        frag = vec4(0.0, 0.0, 0.0, (1.0 - smoothstep(0.3, 1.0, d)) * vColor.a);
        return;
    }
    vec3 n = normalize(worldNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 v = normalize(camPos - worldPos);
    vec3 l = -sunDir;
    vec3 base = vColor.rgb;
    float alpha = vColor.a;
    float shine = vParams.z;
    float power = 24.0;
    if (vParams.y > 1.5) {
        // Grass and asphalt: patches and grain from the world position, no picture to fetch.
        float grain = vParams.y > 2.5 ? 2.5 : 0.6;
        float h = fract(sin(dot(floor(worldPos.xz * grain), vec2(12.9898, 78.233))) * 43758.5453);
        float patch = sin(worldPos.x * 0.045 + sin(worldPos.z * 0.03) * 2.0) * sin(worldPos.z * 0.05);
        base *= vParams.y > 2.5 ? 0.96 + 0.05 * h : 0.92 + 0.06 * h + 0.1 * patch;
    } else if (vParams.y > 0.5) {
        vec2 p = worldPos.xz;
        n = normalize(vec3(0.07 * sin(p.x * 0.35 + time * 1.7) + 0.05 * sin(p.y * 0.9 - time * 2.3),
                           1.0,
                           0.07 * cos(p.y * 0.3 + time * 1.1) + 0.05 * cos(p.x * 0.8 + time * 2.0)));
        shine = 1.2;
        power = 90.0;
    }
    float diffuse = max(dot(n, l), 0.0);
    // Faces turned from the sun have nothing to shade: the map is read only where it counts.
    if (diffuse > 0.0) diffuse *= Sunlit();
    float hemi = 0.6 + 0.4 * n.y;
    vec3 lit = base * (ambient * hemi + sunColor * diffuse);
    vec3 h = normalize(l + v);
    // The highlight's power by squaring (32, or 64 for water): pow() costs a log and an exp
    // a pixel on a software rasteriser.
    float sp = max(dot(n, h), 0.0);
    sp *= sp; sp *= sp; sp *= sp; sp *= sp; sp *= sp;
    if (power > 50.0) sp *= sp;
    vec3 highlight = sunColor * shine * sp * step(0.0, diffuse);
    vec3 colour = lit + highlight;
    if (vParams.y > 0.5 && vParams.y < 1.5) {
        float fresnel = pow(1.0 - max(dot(n, v), 0.0), 3.0);
        colour = mix(colour, skyColor, 0.25 + 0.6 * fresnel) + highlight;
        alpha = max(alpha, 0.85);
    }
    if (vLamp.x > 0.0) {
        float emit = vLamp.x;
        if (emit > 1.5) emit = step(0.5, fract(time * 2.2 + (emit > 2.5 ? 0.5 : 0.0))) * 1.4 + 0.15;
        colour = mix(colour, base * 1.25 + 0.05, min(emit, 1.0)) + base * max(emit - 1.0, 0.0);
    }
    if (vParams.x > 0.0) {
        float pulse = 0.6 + 0.4 * sin(time * 4.0);
        colour = mix(colour, base * 1.3 + 0.15, vParams.x * pulse);
        alpha = mix(alpha, min(alpha + 0.25, 1.0), vParams.x * pulse);
    }
    // What glows (the zone, the pad's column) is a light: it shows through the fog and rain.
    float fog = (1.0 - exp(-fogDensity * length(camPos - worldPos))) * (1.0 - 0.75 * vParams.x);
    frag = vec4(ToneMap(mix(colour, fogColor, fog)), alpha);
})";

void Uniform(GLint at, Vector3 v) {
    glUniform3f(at, v.x, v.y, v.z);
}

}  // namespace

MeshPass::MeshPass(std::string& error) {
    program_ = gl::Program(kMeshVs, kMeshFs, error);
    auto at = [&](const char* name) { return glGetUniformLocation(program_, name); };
    loc_ = {at("viewProj"), at("lightViewProj"), at("sunDir"),   at("sunColor"),
            at("ambient"),  at("skyColor"),      at("fogColor"), at("fogDensity"),
            at("camPos"),   at("time"),          at("shadowMap")};
}

MeshPass::~MeshPass() {
    glDeleteProgram(program_);
}

void MeshPass::DrawOpaque(ShapeSet& shapes, const MeshBatches& batches, const FrameView& view,
                          const FrameLight& light, const SunView& sun, GLuint shadowMap,
                          float time) {
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glUseProgram(program_);
    glUniformMatrix4fv(loc_.viewProj, 1, GL_FALSE, view.viewProj.data());
    glUniformMatrix4fv(loc_.lightViewProj, 1, GL_FALSE, sun.viewProj.data());
    Uniform(loc_.sunDir, light.sunDir);
    Uniform(loc_.sunColor, light.sunColor);
    Uniform(loc_.ambient, light.ambient);
    Uniform(loc_.skyColor, light.horizon);
    Uniform(loc_.fogColor, light.horizon);
    glUniform1f(loc_.fogDensity, light.fogDensity);
    Uniform(loc_.camPos, view.eye);
    glUniform1f(loc_.time, time);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(loc_.shadowMap, 1);
    // Boxes are closed: their far faces are skipped. The world is left-handed, so a face
    // wound clockwise from outside reaches the screen counter-clockwise.
    glFrontFace(GL_CCW);
    shapes.Upload(batches.opaque);
    for (std::size_t i = 0; i < batches.opaque.size(); ++i) {
        if (batches.opaque[i].empty()) continue;
        if (shapes.Closed(static_cast<int>(i)))
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        shapes.DrawUploaded(static_cast<int>(i));
    }
    glDisable(GL_CULL_FACE);
}

void MeshPass::DrawBlended(ShapeSet& shapes, const MeshBatches& batches) {
    glUseProgram(program_);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.f, -2.f);
    shapes.Draw(kPlane, batches.blobs);
    glDisable(GL_POLYGON_OFFSET_FILL);
    shapes.DrawAll(batches.blended);
}

}  // namespace patrol
