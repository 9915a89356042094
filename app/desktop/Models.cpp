#include "app/desktop/Models.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace patrol {

namespace {

using kit::Fixed;
using kit::Look;
using kit::MeshBuilder;

constexpr float kPi = 3.14159265f;

const Look kGlass = Fixed({0.09f, 0.13f, 0.19f}, 1.1f);
const Look kTrim = Fixed({0.07f, 0.07f, 0.08f}, 0.15f);
const Look kChrome = Fixed({0.72f, 0.74f, 0.78f}, 0.9f);
const Look kSteel = Fixed({0.5f, 0.52f, 0.56f}, 0.5f);
const Look kDarkSteel = Fixed({0.3f, 0.31f, 0.34f}, 0.3f);
const Look kWhite = Fixed({0.93f, 0.94f, 0.96f}, 0.4f);
const Look kNavy = Fixed({0.04f, 0.09f, 0.32f}, 0.3f);
const Look kRubber = Fixed({0.06f, 0.06f, 0.065f}, 0.08f);
const Look kHeadLamp = kit::Lamp({1.f, 0.97f, 0.85f}, 0.7f);
const Look kTailLamp = kit::Lamp({0.9f, 0.07f, 0.05f}, 0.45f);
const Look kAmber = kit::Lamp({1.f, 0.6f, 0.1f}, 0.4f);

Vector3 X(float s = 1.f) {
    return {s, 0.f, 0.f};
}
Vector3 Y(float s = 1.f) {
    return {0.f, s, 0.f};
}
Vector3 Z(float s = 1.f) {
    return {0.f, 0.f, s};
}

// A half disc standing on the side of a body over a wheel: the dark of the wheel arch.
void Arch(MeshBuilder& m, float x, float y, float z, float radius, const Look& look) {
    const float side = x < 0.f ? -1.f : 1.f;
    constexpr int kSteps = 8;
    for (int i = 0; i < kSteps; ++i) {
        const float a0 = kPi * static_cast<float>(i) / kSteps;
        const float a1 = kPi * static_cast<float>(i + 1) / kSteps;
        const Vector3 c{x + side * 0.004f, y, z};
        m.Tri(c, c + Vector3{0.f, std::sin(a0), std::cos(a0)} * radius,
              c + Vector3{0.f, std::sin(a1), std::cos(a1)} * radius, c - X(side), look);
    }
}

// The glass of a cabin, its painted roof and the pillars between its windows. Base and top
// are rings at heights y0 and y1, front and rear z given for each.
struct Greenhouse {
    float y0, y1;
    float baseFront, baseRear, topFront, topRear;  // z
    float baseWidth, topWidth;
    int windows = 2;  // per side
};

void Cabin(MeshBuilder& m, const Greenhouse& g) {
    const float bw = g.baseWidth * 0.5f, tw = g.topWidth * 0.5f;
    const Vector3 glass[8] = {{-bw, g.y0, g.baseRear}, {bw, g.y0, g.baseRear},
                              {bw, g.y0, g.baseFront}, {-bw, g.y0, g.baseFront},
                              {-tw, g.y1, g.topRear},  {tw, g.y1, g.topRear},
                              {tw, g.y1, g.topFront},  {-tw, g.y1, g.topFront}};
    m.Hexa(glass, kGlass);
    m.Box({0.f, g.y1 + 0.02f, (g.topFront + g.topRear) * 0.5f},
          {g.topWidth + 0.04f, 0.05f, g.topFront - g.topRear + 0.06f}, kit::Paint());
    // Pillars: thin painted slivers standing just proud of the glass's sloping sides.
    auto pillar = [&](float tBase, float tTop, float half) {
        const float zb = g.baseRear + (g.baseFront - g.baseRear) * tBase;
        const float zt = g.topRear + (g.topFront - g.topRear) * tTop;
        const float ob = bw + 0.012f, ot = tw + 0.012f;
        const Vector3 k[8] = {{-ob, g.y0, zb - half}, {ob, g.y0, zb - half},  {ob, g.y0, zb + half},
                              {-ob, g.y0, zb + half}, {-ot, g.y1, zt - half}, {ot, g.y1, zt - half},
                              {ot, g.y1, zt + half},  {-ot, g.y1, zt + half}};
        m.Hexa(k, kit::Paint());
    };
    for (int i = 1; i < g.windows; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(g.windows);
        pillar(t, t, 0.06f);
    }
}

// What a car is, for the one builder that draws them all.
struct CarStyle {
    bool police = false;
    bool cabin = true;         // false: the limousine's body, its cabin is a part of its own
    bool cabinInside = false;  // the whole car inside the box (carried, traffic)
    bool wheels = false;       // tyres of its own (a carried car has no wheel objects)
    float wheelBase = 0.59f;   // of the length
    int windows = 2;
};

void Car(MeshBuilder& m, Vector3 centre, Vector3 s, const CarStyle& st) {
    const float w = s.x, h = s.y, l = s.z;
    const float yb = centre.y - h * 0.5f;
    // Inside the box, the roof and any light bar stay under its top.
    const float cabinH = st.cabinInside ? h * 0.4f - (st.police ? 0.2f : 0.05f) : 0.65f;
    const float yt = st.cabinInside ? yb + h * 0.6f : centre.y + h * 0.5f;
    const float wheelR = st.cabinInside ? std::min(0.32f, (yt - yb) * 0.45f) : 0.38f;
    const float axleY = st.cabinInside ? yb + wheelR : yb;
    const float bodyBottom = st.cabinInside ? yb + wheelR * 0.7f : yb;
    const float zc = centre.z;
    const float bodyL = l - 0.12f;
    // Body: bevelled, a little narrower than the bumpers.
    m.BevelBox({centre.x, (bodyBottom + yt) * 0.5f, zc}, {w - 0.04f, yt - bodyBottom, bodyL},
               std::min(0.14f, (yt - bodyBottom) * 0.3f), kit::Paint());
    // Bumpers, front and back.
    for (float end : {-1.f, 1.f})
        m.BevelBox({centre.x, bodyBottom + 0.16f, zc + end * (l * 0.5f - 0.1f)}, {w, 0.22f, 0.2f},
                   0.05f, kTrim);
    const float front = zc + bodyL * 0.5f, rear = zc - bodyL * 0.5f;
    const float lampY = bodyBottom + (yt - bodyBottom) * 0.62f;
    m.Plate({centre.x, bodyBottom + (yt - bodyBottom) * 0.45f, front + 0.003f}, Z(), X(), w * 0.38f,
            0.16f, kTrim);
    for (float side : {-1.f, 1.f}) {
        m.Plate({centre.x + side * w * 0.34f, lampY, front + 0.004f}, Z(), X(), w * 0.2f, 0.13f,
                kHeadLamp);
        m.Plate({centre.x + side * w * 0.36f, lampY, rear - 0.004f}, Z(-1.f), X(), w * 0.18f, 0.13f,
                kTailLamp);
        m.Plate({centre.x + side * w * 0.47f, lampY - 0.16f, front + 0.004f}, Z(), X(), 0.1f, 0.07f,
                kAmber);
    }
    // Wheel arches and, for a car without wheel objects, its tyres.
    const float halfBase = l * st.wheelBase * 0.5f;
    for (float side : {-1.f, 1.f})
        for (float end : {-1.f, 1.f}) {
            const float z = zc + end * halfBase;
            Arch(m, centre.x + side * (w - 0.04f) * 0.5f, axleY, z, wheelR + 0.08f, kRubber);
            if (st.wheels)
                m.Cylinder({centre.x + side * (w * 0.5f - 0.14f), axleY, z}, X(), wheelR, 0.26f, 10,
                           kRubber);
        }
    float roofTop = yt;
    if (st.cabin) {
        Greenhouse g;
        g.y0 = yt;
        g.y1 = yt + cabinH;
        const float cabinL = l * (st.windows > 2 ? 0.58f : 0.5f);
        g.baseFront = zc + cabinL * 0.45f;
        g.baseRear = zc - cabinL * 0.55f;
        g.topFront = g.baseFront - cabinH * 1.05f;
        g.topRear = g.baseRear + cabinH * 0.55f;
        g.baseWidth = w * 0.88f;
        g.topWidth = w * 0.76f;
        g.windows = st.windows;
        Cabin(m, g);
        roofTop = g.y1 + 0.045f;
        if (st.police) {
            const float barZ = (g.topFront + g.topRear) * 0.5f;
            m.Box({centre.x, roofTop + 0.03f, barZ}, {w * 0.62f, 0.06f, 0.3f}, kTrim);
            m.BevelBox({centre.x - w * 0.15f, roofTop + 0.11f, barZ}, {w * 0.29f, 0.1f, 0.24f},
                       0.03f, kit::Flash({1.f, 0.08f, 0.08f}, 0));
            m.BevelBox({centre.x + w * 0.15f, roofTop + 0.11f, barZ}, {w * 0.29f, 0.1f, 0.24f},
                       0.03f, kit::Flash({0.12f, 0.32f, 1.f}, 1));
        }
    }
    if (!st.police) return;
    // Livery: a white band above the arches with the lettering on it, both sides.
    const float bandBottom = std::max(axleY + wheelR + 0.1f, bodyBottom + 0.05f);
    const float bandTop = yt - (yt - bodyBottom) * 0.12f;
    if (bandTop - bandBottom < 0.12f) return;
    const float bandH = bandTop - bandBottom, bandY = (bandTop + bandBottom) * 0.5f;
    for (float side : {-1.f, 1.f}) {
        const float x = centre.x + side * ((w - 0.04f) * 0.5f + 0.003f);
        m.Plate({x, bandY, zc}, X(side), Z(side), bodyL * 0.86f, bandH, kWhite);
        const float letters = std::min(bandH * 0.68f, bodyL * 0.6f / 5.f);
        m.Text("POLICE", {x, bandY - letters * 0.5f, zc}, X(side), Z(side), letters, kNavy);
    }
    // On the bonnet, read from the front.
    const float bonnetZ = (front + zc + l * 0.25f) * 0.5f;
    m.Text("POLICE", {centre.x, yt + 0.003f, bonnetZ + 0.1f}, Y(), X(-1.f),
           std::min(0.16f, w * 0.09f), kNavy);
}

// A truck's cab filling the box: windscreen, side windows, grille, lamps, bumper, deflector.
void Cab(MeshBuilder& m, Vector3 c, Vector3 s, bool police) {
    const float w = s.x, h = s.y, l = s.z;
    const float y0 = c.y - h * 0.5f, y1 = c.y + h * 0.5f;
    const float front = c.z + l * 0.5f;
    m.BevelBox(c, {w, h, l}, std::min(0.2f, l * 0.1f), kit::Paint());
    const float glassY = y0 + h * 0.72f, glassH = h * 0.3f;
    m.Plate({c.x, glassY, front + 0.003f}, Z(), X(), w * 0.84f, glassH, kGlass);
    for (float side : {-1.f, 1.f}) {
        m.Plate({c.x + side * (w * 0.5f + 0.003f), glassY, c.z + l * 0.15f}, X(side), Z(), l * 0.5f,
                glassH * 0.9f, kGlass);
        m.Plate({c.x + side * w * 0.36f, y0 + h * 0.28f, front + 0.004f}, Z(), X(), w * 0.16f,
                h * 0.07f, kHeadLamp);
        m.Plate({c.x + side * w * 0.47f, y0 + h * 0.4f, front + 0.004f}, Z(), X(), 0.1f, 0.1f,
                kAmber);
    }
    m.Plate({c.x, y0 + h * 0.36f, front + 0.003f}, Z(), X(), w * 0.46f, h * 0.2f, kChrome);
    for (int i = 0; i < 4; ++i)
        m.Plate({c.x, y0 + h * (0.28f + 0.05f * static_cast<float>(i)), front + 0.005f}, Z(), X(),
                w * 0.44f, 0.03f, kTrim);
    m.BevelBox({c.x, y0 + h * 0.1f, front - 0.16f}, {w, h * 0.14f, 0.3f}, 0.05f, kTrim);
    // The roof's deflector, a wedge rising to the back.
    const float hw = w * 0.42f, r0 = y1, r1 = y1 + std::min(0.45f, h * 0.15f);
    const Vector3 wedge[8] = {
        {-hw, r0, c.z - l * 0.45f},        {hw, r0, c.z - l * 0.45f},
        {hw, r0, c.z + l * 0.3f},          {-hw, r0, c.z + l * 0.3f},
        {-hw, r1, c.z - l * 0.45f},        {hw, r1, c.z - l * 0.45f},
        {hw, r0 + 0.02f, c.z + l * 0.28f}, {-hw, r0 + 0.02f, c.z + l * 0.28f}};
    m.Hexa(wedge, kit::Paint(0.9f));
    if (police) {
        m.BevelBox({c.x - w * 0.2f, r0 + 0.08f, c.z + l * 0.36f}, {w * 0.36f, 0.12f, 0.22f}, 0.03f,
                   kit::Flash({1.f, 0.08f, 0.08f}, 0));
        m.BevelBox({c.x + w * 0.2f, r0 + 0.08f, c.z + l * 0.36f}, {w * 0.36f, 0.12f, 0.22f}, 0.03f,
                   kit::Flash({0.12f, 0.32f, 1.f}, 1));
        for (float side : {-1.f, 1.f})
            m.Text("POLICE", {c.x + side * (w * 0.5f + 0.004f), y0 + h * 0.38f, c.z}, X(side),
                   Z(side), std::min(0.3f, l * 0.12f), kWhite);
    }
}

// A steel floor with raised strips along it.
void Deck(MeshBuilder& m, Vector3 c, Vector3 s) {
    m.BevelBox(c, s, std::min(0.04f, s.y * 0.2f), kSteel);
    const int strips = std::max(2, static_cast<int>(s.x / 0.5f));
    for (int i = 0; i < strips; ++i) {
        const float x =
            c.x - s.x * 0.4f + s.x * 0.8f * static_cast<float>(i) / static_cast<float>(strips - 1);
        m.Box({x, c.y + s.y * 0.5f + 0.01f, c.z}, {0.06f, 0.02f, s.z * 0.96f}, kDarkSteel);
    }
    // Hazard stripes across both ends.
    for (float end : {-1.f, 1.f}) {
        const float z = c.z + end * (s.z * 0.5f + 0.004f);
        const int bands = std::max(2, static_cast<int>(s.x / 0.35f));
        for (int i = 0; i < bands; ++i) {
            const float x =
                c.x - s.x * 0.5f + s.x * (static_cast<float>(i) + 0.5f) / static_cast<float>(bands);
            m.Plate({x, c.y, z}, Z(end), X(end), s.x / static_cast<float>(bands) * 0.98f,
                    s.y * 0.9f, i % 2 ? kTrim : Fixed({0.95f, 0.75f, 0.1f}, 0.3f));
        }
    }
}

void Truck(MeshBuilder& m, Vector3 s, bool police) {
    const float w = s.x, h = s.y, l = s.z;
    const float cabL = std::min(2.4f, l * 0.3f);
    const float yb = -h * 0.5f, yt = h * 0.5f;
    // The cab stands from the axles to above the deck, as tall as the old one.
    const float cabTop = yt + 1.3f;
    Cab(m, {0.f, (yb + cabTop) * 0.5f, l * 0.5f - cabL * 0.5f}, {w, cabTop - yb, cabL}, police);
    const float bedL = l - cabL - 0.1f, bedZ = -l * 0.5f + bedL * 0.5f;
    constexpr float kDeck = 0.25f;
    m.BevelBox({0.f, (yb + yt - kDeck) * 0.5f, bedZ}, {w - 0.1f, yt - kDeck - yb, bedL}, 0.08f,
               kit::Paint(0.8f));
    Deck(m, {0.f, yt - kDeck * 0.5f, bedZ}, {w, kDeck, bedL});
    // Arches over the rear axle and a tail-lamp bar.
    for (float side : {-1.f, 1.f}) {
        Arch(m, side * (w - 0.1f) * 0.5f, yb, -l * 0.3f, 0.7f, kRubber);
        m.Plate({side * w * 0.36f, yb + 0.3f, -l * 0.5f - 0.004f}, Z(-1.f), X(), 0.4f, 0.14f,
                kTailLamp);
        if (police) {
            const float x = side * ((w - 0.1f) * 0.5f + 0.003f);
            const float bandH = std::min(0.5f, (yt - kDeck - yb) * 0.4f);
            m.Plate({x, yt - kDeck - bandH * 0.8f, bedZ + bedL * 0.1f}, X(side), Z(side),
                    bedL * 0.6f, bandH, kWhite);
            m.Text("POLICE", {x, yt - kDeck - bandH * 1.1f, bedZ + bedL * 0.1f}, X(side), Z(side),
                   bandH * 0.6f, kNavy);
        }
    }
}

void Tyre(MeshBuilder& m, Vector3 s) {
    // Along Y: the box of a cylinder shape whose axis is the axle.
    const float r = std::min(s.x, s.z) * 0.5f, w = s.y;
    constexpr int kSegments = 14;
    const float hubR = r * 0.62f;
    m.Cylinder({}, Y(), r, w * 0.84f, kSegments, kRubber);
    for (float side : {-1.f, 1.f}) {
        // The shoulder and sidewall: a ring from the tread to the rim's edge.
        for (int i = 0; i < kSegments; ++i) {
            const float a0 = 2.f * kPi * static_cast<float>(i) / kSegments;
            const float a1 = 2.f * kPi * static_cast<float>(i + 1) / kSegments;
            const Vector3 d0{std::cos(a0), 0.f, std::sin(a0)}, d1{std::cos(a1), 0.f, std::sin(a1)};
            const Vector3 o0 = d0 * (r * 0.93f) + Y(side * w * 0.5f);
            const Vector3 o1 = d1 * (r * 0.93f) + Y(side * w * 0.5f);
            const Vector3 i0 = d0 * hubR + Y(side * w * 0.5f), i1 = d1 * hubR + Y(side * w * 0.5f);
            m.Quad(d0 * r + Y(side * w * 0.42f), d1 * r + Y(side * w * 0.42f), o1, o0, {}, kRubber);
            m.Quad(o0, o1, i1, i0, {}, kRubber);
        }
        // The rim, set in, its spokes and the hub.
        const Vector3 face = Y(side * (w * 0.5f - 0.02f));
        m.Cylinder(face * 0.5f, Y(), hubR, w * 0.5f - 0.02f, kSegments, kChrome);
        for (int k = 0; k < 5; ++k) {
            const float a = 2.f * kPi * static_cast<float>(k) / 5.f;
            const Vector3 d{std::cos(a), 0.f, std::sin(a)};
            m.Plate(face + Y(side * 0.004f) + d * (hubR * 0.5f), Y(side), d, hubR * 0.85f,
                    hubR * 0.22f, kDarkSteel);
        }
        m.Cylinder(face + Y(side * 0.01f), Y(), r * 0.16f, 0.04f, 8, kDarkSteel);
    }
}

void Helicopter(MeshBuilder& m, Vector3 s) {
    // Laid out for a 3.2 x 3 x 14 m hull, scaled to what the box is.
    const Vector3 k{s.x / 3.2f, s.y / 3.f, s.z / 14.f};
    auto p = [&](float x, float y, float z) { return Vector3{x * k.x, y * k.y, z * k.z}; };
    m.BevelBox(p(0.f, 0.15f, 1.5f), p(3.f, 2.1f, 6.f), 0.45f * k.y, kit::Paint());
    // The nose: painted below, glass above, narrowing to the front.
    const Vector3 lower[8] = {p(-1.5f, -0.9f, 4.5f), p(1.5f, -0.9f, 4.5f), p(0.8f, -0.55f, 7.f),
                              p(-0.8f, -0.55f, 7.f), p(-1.5f, 0.1f, 4.5f), p(1.5f, 0.1f, 4.5f),
                              p(0.8f, -0.15f, 7.f),  p(-0.8f, -0.15f, 7.f)};
    m.Hexa(lower, kit::Paint());
    const Vector3 upper[8] = {p(-1.5f, 0.1f, 4.5f),  p(1.5f, 0.1f, 4.5f),   p(0.8f, -0.15f, 7.f),
                              p(-0.8f, -0.15f, 7.f), p(-1.35f, 1.2f, 4.3f), p(1.35f, 1.2f, 4.3f),
                              p(0.6f, 0.35f, 6.6f),  p(-0.6f, 0.35f, 6.6f)};
    m.Hexa(upper, kGlass);
    // The tail boom, fin and stabiliser.
    const Vector3 boom[8] = {p(-0.6f, 0.f, -1.5f),  p(0.6f, 0.f, -1.5f),  p(0.2f, 0.55f, -7.f),
                             p(-0.2f, 0.55f, -7.f), p(-0.6f, 1.f, -1.5f), p(0.6f, 1.f, -1.5f),
                             p(0.2f, 0.9f, -7.f),   p(-0.2f, 0.9f, -7.f)};
    m.Hexa(boom, kit::Paint());
    const Vector3 fin[8] = {p(-0.08f, 0.6f, -6.3f), p(0.08f, 0.6f, -6.3f),  p(0.08f, 0.6f, -7.f),
                            p(-0.08f, 0.6f, -7.f),  p(-0.08f, 1.5f, -6.8f), p(0.08f, 1.5f, -6.8f),
                            p(0.08f, 1.5f, -7.f),   p(-0.08f, 1.5f, -7.f)};
    m.Hexa(fin, kit::Paint(0.85f));
    m.Box(p(0.f, 0.62f, -5.4f), p(2.2f, 0.07f, 0.5f), kit::Paint(0.85f));
    // The engine's hump, the mast and the rotor head.
    m.BevelBox(p(0.f, 1.4f, 0.4f), p(1.7f, 0.45f, 3.2f), 0.15f * k.y, kit::Paint(0.9f));
    m.Cylinder(p(0.f, 1.5f, 0.f), Y(), 0.22f * k.x, 0.2f * k.y, 10, kDarkSteel);
    // Skids on struts.
    for (float side : {-1.f, 1.f}) {
        m.Cylinder(p(side * 1.3f, -1.42f, 1.5f), Z(), 0.07f * k.x, 6.2f * k.z, 8, kTrim);
        for (float z : {-0.3f, 3.2f})
            m.Box(p(side * 1.15f, -1.15f, z), p(0.08f, 0.55f, 0.12f), kTrim);
        m.Plate(p(side * 1.504f, 0.35f, 2.5f), X(side), Z(), 2.2f * k.z, 0.75f * k.y, kGlass);
        m.Plate(p(side * 1.504f, -0.45f, 1.2f), X(side), Z(side), 4.4f * k.z, 0.42f * k.y, kWhite);
        m.Text("POLICE", p(side * 1.508f, -0.6f, 1.2f), X(side), Z(side), 0.3f * k.y, kNavy);
        m.Plate(p(side * 0.45f, -0.5f, 6.6f), Z(), X(), 0.3f * k.x, 0.12f * k.y, kHeadLamp);
    }
    m.Plate(p(0.f, 1.0f, -7.f - 0.01f), Z(-1.f), X(), 0.3f * k.x, 0.12f * k.y, kTailLamp);
}

// The parked helicopter's nose: glass over a painted chin, fitted to the cockpit's box.
void HeliNose(MeshBuilder& m, Vector3 s) {
    const float w = s.x * 0.5f, h = s.y * 0.5f, l = s.z * 0.5f;
    m.BevelBox({0.f, 0.f, -l * 0.4f}, {s.x, s.y, l * 1.2f}, 0.3f, kit::Paint());
    const Vector3 chin[8] = {{-w, -h, l * 0.2f},       {w, -h, l * 0.2f},
                             {w * 0.5f, -h * 0.6f, l}, {-w * 0.5f, -h * 0.6f, l},
                             {-w, 0.f, l * 0.2f},      {w, 0.f, l * 0.2f},
                             {w * 0.5f, -h * 0.1f, l}, {-w * 0.5f, -h * 0.1f, l}};
    m.Hexa(chin, kit::Paint());
    const Vector3 glass[8] = {{-w, 0.f, l * 0.2f},
                              {w, 0.f, l * 0.2f},
                              {w * 0.5f, -h * 0.1f, l},
                              {-w * 0.5f, -h * 0.1f, l},
                              {-w * 0.9f, h, l * 0.05f},
                              {w * 0.9f, h, l * 0.05f},
                              {w * 0.4f, h * 0.3f, l * 0.85f},
                              {-w * 0.4f, h * 0.3f, l * 0.85f}};
    m.Hexa(glass, kGlass);
}

// A hull wall of the parked helicopter: a row of windows and the band, on its outer side.
void HeliHull(MeshBuilder& m, Vector3 s) {
    m.BevelBox({}, s, std::min(0.05f, s.x * 0.3f), kit::Paint());
    for (float side : {-1.f, 1.f}) {
        const float x = side * (s.x * 0.5f + 0.003f);
        const int windows = std::max(1, static_cast<int>(s.z / 1.6f));
        for (int i = 0; i < windows; ++i) {
            const float z =
                -s.z * 0.5f + s.z * (static_cast<float>(i) + 0.5f) / static_cast<float>(windows);
            m.Plate({x, s.y * 0.18f, z}, X(side), Z(), 0.7f, 0.5f, kGlass);
        }
        m.Plate({x, -s.y * 0.22f, 0.f}, X(side), Z(side), s.z * 0.9f, s.y * 0.14f, kWhite);
    }
}

void Ramp(MeshBuilder& m, Vector3 s) {
    // The unit ramp: the slope rises from the low back (-z) to the high front (+z).
    const float w = s.x * 0.5f, h = s.y * 0.5f, l = s.z * 0.5f;
    const Vector3 bl{-w, -h, -l}, br{w, -h, -l}, fl{-w, -h, l}, fr{w, -h, l}, tl{-w, h, l},
        tr{w, h, l};
    const Vector3 inside{0.f, -h * 0.3f, l * 0.3f};
    m.Quad(bl, br, tr, tl, inside, kit::Paint());
    m.Quad(fl, fr, tr, tl, inside, kit::Paint(0.7f));
    m.Quad(bl, br, fr, fl, inside, kit::Paint(0.5f));
    m.Tri(bl, fl, tl, inside, kit::Paint(0.8f));
    m.Tri(br, fr, tr, inside, kit::Paint(0.8f));
    // Treads across the slope, and dark edges along it.
    const Vector3 up = Vector3{0.f, s.y, s.z}.Normalized();
    const Vector3 normal{0.f, s.z, -s.y};
    const Vector3 n = normal.Normalized();
    const float slope = Vector3{0.f, s.y, s.z}.Length();
    const int treads = std::max(2, static_cast<int>(slope / 0.45f));
    for (int i = 0; i < treads; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(treads);
        const Vector3 c = Vector3{0.f, -h, -l} + Vector3{0.f, s.y, s.z} * t + n * 0.01f;
        m.Plate(c, n, X(), s.x * 0.9f, 0.08f, kTrim);
    }
    for (float side : {-1.f, 1.f}) {
        const Vector3 c = Vector3{side * w * 0.96f, 0.f, 0.f} + n * 0.012f;
        m.Plate(c, n, up, slope, s.x * 0.06f, Fixed({0.95f, 0.95f, 0.9f}, 0.2f));
    }
}

// A tube along the box's length on short posts.
void Rail(MeshBuilder& m, Vector3 s) {
    const float r = std::min(s.x, s.y) * 0.4f;
    m.Cylinder({0.f, s.y * 0.5f - r, 0.f}, Z(), r, s.z, 8, kChrome);
    const int posts = std::max(2, static_cast<int>(s.z / 1.5f) + 1);
    for (int i = 0; i < posts; ++i) {
        const float z =
            -s.z * 0.48f + s.z * 0.96f * static_cast<float>(i) / static_cast<float>(posts - 1);
        m.Box({0.f, 0.f, z}, {s.x * 0.7f, s.y, 0.06f}, kDarkSteel);
    }
}

// Slatted boards: posts with rails between them, painted in the material's colour.
void Fence(MeshBuilder& m, Vector3 s) {
    const int posts = std::max(2, static_cast<int>(s.z / 1.2f) + 1);
    for (int i = 0; i < posts; ++i) {
        const float z = -s.z * 0.5f + s.z * static_cast<float>(i) / static_cast<float>(posts - 1);
        m.Box({0.f, 0.f, std::clamp(z, -s.z * 0.5f + 0.05f, s.z * 0.5f - 0.05f)},
              {s.x * 1.2f, s.y, 0.1f}, kit::Paint(0.7f));
    }
    for (int i = 0; i < 3; ++i)
        m.Box({0.f, -s.y * 0.35f + s.y * 0.35f * static_cast<float>(i), 0.f},
              {s.x, s.y * 0.18f, s.z}, kit::Paint());
}

// The enclosed slatted box of the animals: a dark inside seen between the boards. Drawn as wide
// as a truck's deck whatever its box (the load has no collider; its box is the animals' row).
constexpr float kAnimalBodyWidth = 2.3f;  // m
void AnimalBox(MeshBuilder& m, Vector3 s) {
    const float w = std::max(s.x, kAnimalBodyWidth);
    m.Box({}, {w * 0.96f, s.y * 0.96f, s.z * 0.98f}, Fixed({0.12f, 0.09f, 0.06f}, 0.05f));
    m.BevelBox({0.f, s.y * 0.5f - 0.04f, 0.f}, {w, 0.08f, s.z}, 0.02f, kit::Paint(0.8f));
    const int slats = 5;
    for (float side : {-1.f, 1.f})
        for (int i = 0; i < slats; ++i) {
            const float y = -s.y * 0.45f + s.y * 0.8f * static_cast<float>(i) / (slats - 1);
            m.Box({side * (w * 0.5f - 0.02f), y, 0.f}, {0.04f, s.y * 0.09f, s.z}, kit::Paint());
        }
    const int posts = std::max(2, static_cast<int>(s.z / 2.f) + 1);
    for (int i = 0; i < posts; ++i) {
        const float z = -s.z * 0.5f + 0.05f +
                        (s.z - 0.1f) * static_cast<float>(i) / static_cast<float>(posts - 1);
        for (float side : {-1.f, 1.f})
            m.Box({side * (w * 0.5f - 0.05f), 0.f, z}, {0.1f, s.y, 0.1f}, kit::Paint(0.7f));
    }
    // The doors at both ends, boarded across, a hinge bar and a latch.
    for (float end : {-1.f, 1.f}) {
        const float z = end * (s.z * 0.5f - 0.03f);
        for (int i = 0; i < slats; ++i) {
            const float y = -s.y * 0.45f + s.y * 0.8f * static_cast<float>(i) / (slats - 1);
            m.Box({0.f, y, z}, {w - 0.2f, s.y * 0.09f, 0.04f}, kit::Paint(0.9f));
        }
        m.Box({0.f, 0.f, z + end * 0.02f}, {0.06f, s.y * 0.9f, 0.02f}, kDarkSteel);
    }
}

// Cars in a row along the box: the loads of the driven trucks.
void Row(MeshBuilder& m, Vector3 s, float carLength, bool limo) {
    const int n = std::max(1, static_cast<int>(std::lround(s.z / carLength)));
    const float each = s.z / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        const float z = -s.z * 0.5f + each * (static_cast<float>(i) + 0.5f);
        CarStyle st;
        st.police = true;
        st.cabinInside = true;
        st.wheels = true;
        st.windows = limo ? 3 : 2;
        st.wheelBase = limo ? 0.62f : 0.59f;
        Car(m, {0.f, 0.f, z}, {s.x, s.y, each - 0.25f}, st);
    }
}

// A piece of a road's markings, laid along z on the road's surface: lane lines (a double
// line in the middle, dashes between the others) and the edge lines; `lanes` false: edges only.
void Markings(MeshBuilder& m, Vector3 s, bool lanes, bool coarse) {
    const float width = s.x, length = s.z;
    const Look white = kit::Paint();
    const Look yellow = Fixed({0.95f, 0.75f, 0.15f}, 0.2f);
    auto line = [&](float offset, float from, float to, const Look& look, float w = 0.15f) {
        m.Plate({offset, 0.f, (from + to) * 0.5f}, Y(), Z(), to - from, w, look);
    };
    for (float side : {-1.f, 1.f})
        line(side * (width * 0.5f - 0.35f), -length * 0.5f, length * 0.5f, white);
    if (!lanes) return;
    const int count = std::max(2, static_cast<int>(width / 3.6f));
    for (int i = 1; i < count; ++i) {
        const float offset =
            -width * 0.5f + width * static_cast<float>(i) / static_cast<float>(count);
        if (i * 2 == count) {
            line(offset - 0.12f, -length * 0.5f, length * 0.5f, yellow, 0.12f);
            line(offset + 0.12f, -length * 0.5f, length * 0.5f, yellow, 0.12f);
            continue;
        }
        if (coarse) continue;  // far off, the dashes are gone in the fog
        for (float t = -length * 0.5f + 1.f; t + 3.f <= length * 0.5f; t += 8.f)
            line(offset, t, t + 3.f, white);
    }
}

// Laid along z; the kerb on the road's side (+x), slabs with joints, a dark gutter.
void Pavement(MeshBuilder& m, Vector3 s) {
    m.Box({-0.15f, 0.f, 0.f}, {s.x - 0.3f, s.y, s.z}, kit::Paint());
    m.BevelBox({s.x * 0.5f - 0.15f, 0.01f, 0.f}, {0.3f, s.y + 0.02f, s.z}, 0.05f,
               Fixed({0.78f, 0.78f, 0.76f}, 0.2f));
    const int joints = static_cast<int>(s.z / 3.f);
    for (int i = 1; i < joints; ++i) {
        const float z = -s.z * 0.5f + s.z * static_cast<float>(i) / static_cast<float>(joints);
        m.Plate({-0.15f, s.y * 0.5f + 0.003f, z}, Y(), X(), s.x - 0.35f, 0.04f, kit::Paint(0.8f));
    }
}

// The pole stands at the box's back (-z); its arm reaches forward with the lamp at its end.
void StreetLight(MeshBuilder& m, Vector3 s) {
    const float h = s.y, back = -s.z * 0.5f + 0.25f;
    m.Cylinder({0.f, 0.f, back}, Y(), 0.09f, h, 8, kit::Paint());
    m.Cylinder({0.f, -h * 0.5f + 0.4f, back}, Y(), 0.16f, 0.8f, 8, kit::Paint(0.8f));
    const float armY = h * 0.5f - 0.15f;
    m.Box({0.f, armY, (back + s.z * 0.5f) * 0.5f}, {0.08f, 0.08f, s.z * 0.5f - back}, kit::Paint());
    m.BevelBox({0.f, armY - 0.1f, s.z * 0.5f - 0.3f}, {0.35f, 0.14f, 0.6f}, 0.04f,
               kit::Paint(0.7f));
    m.Plate({0.f, armY - 0.175f, s.z * 0.5f - 0.3f}, Y(-1.f), X(), 0.28f, 0.5f,
            kit::Lamp({1.f, 0.9f, 0.65f}, 0.9f));
}

// A block with rows of windows on every side (a few lit), a base and a roof edge.
void Building(MeshBuilder& m, Vector3 s) {
    // Walls set in from the box, under a roof edge that reaches it.
    const Vector3 walls{s.x - 0.3f, s.y - 0.3f, s.z - 0.3f};
    m.Box({0.f, -0.15f, 0.f}, walls, kit::Paint());
    m.Box({0.f, s.y * 0.5f - 0.15f, 0.f}, {s.x, 0.3f, s.z}, kit::Paint(0.75f));
    m.Box({0.f, -s.y * 0.5f + 0.5f, 0.f}, {s.x - 0.2f, 1.f, s.z - 0.2f}, kit::Paint(0.6f));
    const int floors = std::max(1, static_cast<int>((s.y - 1.5f) / 3.2f));
    const Look lit = kit::Lamp({1.f, 0.88f, 0.6f}, 0.35f);
    std::uint32_t bits = static_cast<std::uint32_t>(s.x * 131.f + s.y * 17.f + s.z * 7.f);
    for (int side = 0; side < 4; ++side) {
        const bool onX = side < 2;
        const float sign = side % 2 ? 1.f : -1.f;
        const float facade = onX ? walls.z : walls.x, depth = onX ? walls.x : walls.z;
        const Vector3 normal = onX ? X(sign) : Z(sign);
        const Vector3 along = onX ? Z(sign) : X(-sign);
        const int columns = std::max(1, static_cast<int>(facade / 3.f));
        for (int f = 0; f < floors; ++f)
            for (int c = 0; c < columns; ++c) {
                const float y = -s.y * 0.5f + 2.4f + 3.2f * static_cast<float>(f);
                const float t = -facade * 0.5f + facade * (static_cast<float>(c) + 0.5f) /
                                                     static_cast<float>(columns);
                const Vector3 at = normal * (depth * 0.5f + 0.01f) + along * t + Y(y);
                bits = bits * 1103515245u + 12345u;
                m.Plate(at, normal, along, 1.5f, 1.6f, (bits >> 16) % 7 == 0 ? lit : kGlass);
            }
    }
}

// A trunk with stacked crowns, narrowing upwards.
void Tree(MeshBuilder& m, Vector3 s) {
    const float h = s.y, r = std::min(s.x, s.z) * 0.5f;
    m.Cylinder({0.f, -h * 0.5f + h * 0.2f, 0.f}, Y(), r * 0.12f, h * 0.4f, 6,
               Fixed({0.36f, 0.25f, 0.15f}, 0.05f));
    for (int i = 0; i < 3; ++i) {
        const float k = 1.f - 0.25f * static_cast<float>(i);
        const float y = -h * 0.5f + h * (0.42f + 0.19f * static_cast<float>(i));
        m.BevelBox({0.f, y, 0.f}, {2.f * r * k, h * 0.26f, 2.f * r * k}, r * k * 0.45f,
                   kit::Paint(0.9f + 0.07f * static_cast<float>(i)));
    }
}

// Two rounded clumps.
void Bush(MeshBuilder& m, Vector3 s) {
    m.BevelBox({-s.x * 0.15f, 0.f, 0.f}, {s.x * 0.7f, s.y, s.z}, 0.35f * std::min(s.y, s.z),
               kit::Paint());
    m.BevelBox({s.x * 0.2f, -s.y * 0.1f, s.z * 0.05f}, {s.x * 0.6f, s.y * 0.8f, s.z * 0.8f},
               0.3f * std::min(s.y, s.z), kit::Paint(1.1f));
}

// White bars across the road, along x.
void Zebra(MeshBuilder& m, Vector3 s) {
    const int bars = std::max(2, static_cast<int>(s.x / 1.f));
    for (int i = 0; i < bars; ++i) {
        const float x =
            -s.x * 0.5f + s.x * (static_cast<float>(i) + 0.5f) / static_cast<float>(bars);
        m.Plate({x, 0.f, 0.f}, Y(), Z(), s.z, s.x / static_cast<float>(bars) * 0.5f, kit::Paint());
    }
}

// The top of the garage's opening: a beam with its name and the rolled-up door under it.
void GarageFront(MeshBuilder& m, Vector3 s) {
    m.BevelBox({0.f, s.y * 0.2f, 0.f}, {s.x, s.y * 0.6f, s.z}, 0.05f, kit::Paint());
    m.Text("POLICE GARAGE", {0.f, s.y * 0.2f - s.y * 0.2f, s.z * 0.5f + 0.01f}, Z(), X(-1.f),
           s.y * 0.4f, kNavy);
    m.Cylinder({0.f, -s.y * 0.3f, 0.f}, X(), s.y * 0.2f, s.x * 0.96f, 10, kDarkSteel);
    for (int i = 0; i < 8; ++i) {
        const float x = -s.x * 0.5f + s.x * (static_cast<float>(i) + 0.5f) / 8.f;
        m.Plate({x, -s.y * 0.42f, s.z * 0.5f + 0.01f}, Z(), X(-1.f), s.x / 16.f, s.y * 0.12f,
                i % 2 ? kTrim : Fixed({0.95f, 0.75f, 0.1f}, 0.3f));
    }
}

// A pad: the ring, the H and lamps round its edge.
void Helipad(MeshBuilder& m, Vector3 s) {
    m.Box({}, s, kit::Paint());
    const float top = s.y * 0.5f + 0.004f, r = std::min(s.x, s.z) * 0.4f;
    const Look yellow = Fixed({0.95f, 0.78f, 0.15f}, 0.2f),
               white = Fixed({0.95f, 0.95f, 0.95f}, 0.2f);
    constexpr int kSegments = 24;
    for (int i = 0; i < kSegments; ++i) {
        const float a = 2.f * kPi * (static_cast<float>(i) + 0.5f) / kSegments;
        const Vector3 d{std::cos(a), 0.f, std::sin(a)};
        m.Plate(d * r + Y(top), Y(), Vector3{-d.z, 0.f, d.x}, 2.f * kPi * r / kSegments + 0.05f,
                0.5f, yellow);
    }
    const float hh = r * 0.55f;
    for (float side : {-1.f, 1.f})
        m.Plate({side * hh * 0.5f, top, 0.f}, Y(), Z(), hh * 1.4f, 0.9f, white);
    m.Plate({0.f, top, 0.f}, Y(), X(), hh, 0.8f, white);
    for (int i = 0; i < 12; ++i) {
        const float a = 2.f * kPi * static_cast<float>(i) / 12.f;
        const Vector3 d{std::cos(a), 0.f, std::sin(a)};
        m.BevelBox(d * (std::min(s.x, s.z) * 0.48f) + Y(top + 0.06f), {0.25f, 0.12f, 0.25f}, 0.04f,
                   kit::Lamp(i % 2 ? Vector3{0.2f, 1.f, 0.35f} : Vector3{1.f, 0.85f, 0.3f}, 0.9f));
    }
}

// A round bar from one point to another.
void Bar(MeshBuilder& m, Vector3 from, Vector3 to, float radius, const Look& look,
         int segments = 6) {
    const Vector3 d = to - from;
    m.Cylinder((from + to) * 0.5f, d.Normalized(), radius, d.Length(), segments, look);
}

// A hydraulic ram from its foot to its head: the barrel, then the bright rod out of it.
void HydraulicRam(MeshBuilder& m, Vector3 foot, Vector3 head, float radius) {
    const Vector3 split = foot + (head - foot) * 0.58f;
    Bar(m, foot, split, radius, kDarkSteel, 8);
    Bar(m, split, head, radius * 0.5f, kChrome, 6);
}

// A wheel on an axle along x: tyre, rim and hub cap; `side` is the way out.
void SimpleWheel(MeshBuilder& m, Vector3 c, float radius, float width, float side) {
    m.Cylinder(c, X(), radius, width, 12, kRubber);
    m.Cylinder(c + X(side * 0.01f), X(), radius * 0.6f, width, 10, kChrome);
    m.Cylinder(c + X(side * (width * 0.5f + 0.02f)), X(), radius * 0.2f, 0.04f, 6, kDarkSteel);
}

// The lifter truck: its cab, and behind it a deck that tilts to load: hinged on posts at the
// back, held at the front by two rams, a headboard with the winch that pulls a car on.
void Lifter(MeshBuilder& m, Vector3 s) {
    const float w = s.x, h = s.y, l = s.z;
    const float cabL = std::min(2.4f, l * 0.3f);
    const float yb = -h * 0.5f, yt = h * 0.5f;
    const float cabTop = yt + 1.3f;
    Cab(m, {0.f, (yb + cabTop) * 0.5f, l * 0.5f - cabL * 0.5f}, {w, cabTop - yb, cabL}, true);
    const float front = l * 0.5f - cabL - 0.1f, rear = -l * 0.5f;
    const float bedL = front - rear, bedZ = (front + rear) * 0.5f;
    constexpr float kDeck = 0.22f, kMember = 0.2f;
    Deck(m, {0.f, yt - kDeck * 0.5f, bedZ}, {w, kDeck, bedL});
    const float under = yt - kDeck - kMember;  // the underside of the deck's own frame
    for (float side : {-1.f, 1.f})
        m.BevelBox({side * (w * 0.5f - 0.15f), under + kMember * 0.5f, bedZ},
                   {0.26f, kMember, bedL - 0.1f}, 0.03f, kit::Paint(0.85f));
    // The truck's frame, low between the wheels, from the cab to the tail.
    const float frameY = yb + 0.45f, frameTop = frameY + 0.16f;
    for (float side : {-1.f, 1.f})
        m.Box({side * 0.55f, frameY, (rear + 0.2f + l * 0.5f - 0.3f) * 0.5f},
              {0.16f, 0.32f, l - 0.5f}, kDarkSteel);
    for (float z : {rear + 0.3f, bedZ, front - 0.4f})
        m.Box({0.f, frameY, z}, {0.94f, 0.2f, 0.14f}, kDarkSteel);
    // The hinge at the back: a post each side up to the deck, brackets from the deck round the
    // pin through all four.
    const float hingeZ = rear + 0.55f;
    for (float side : {-1.f, 1.f}) {
        m.Box({side * 0.55f, (frameTop + under) * 0.5f, hingeZ}, {0.18f, under - frameTop, 0.4f},
              kDarkSteel);
        m.Box({side * (w * 0.5f - 0.15f), under - 0.12f, hingeZ}, {0.2f, 0.26f, 0.36f},
              kit::Paint(0.7f));
    }
    m.Cylinder({0.f, under - 0.14f, hingeZ}, X(), 0.09f, w - 0.1f, 10, kChrome);
    // The rams at the front, leaning back from the frame to the deck.
    for (float side : {-1.f, 1.f}) {
        const Vector3 foot{side * 0.8f, frameTop, front - 0.45f};
        const Vector3 head{side * 0.8f, under - 0.04f, front - 1.9f};
        HydraulicRam(m, foot, head, 0.1f);
        m.Box({side * 0.8f, under - 0.05f, front - 1.9f}, {0.24f, 0.1f, 0.3f}, kDarkSteel);
    }
    // A fuel tank on one side, the battery box on the other.
    m.Cylinder({0.95f, yb + 0.4f, bedZ + 1.4f}, Z(), 0.26f, 1.4f, 10, kChrome);
    m.Box({-0.95f, yb + 0.42f, bedZ + 1.4f}, {0.45f, 0.5f, 0.9f}, kTrim);
    // The headboard: posts, a panel with the lettering to the back, beacons on top.
    const float boardZ = front - 0.06f;
    m.Box({0.f, yt + 0.45f, boardZ}, {w - 0.3f, 0.8f, 0.08f}, kit::Paint());
    for (float side : {-1.f, 1.f}) {
        m.Box({side * (w * 0.5f - 0.12f), yt + 0.5f, boardZ}, {0.12f, 1.f, 0.12f}, kDarkSteel);
        m.BevelBox({side * 0.5f, yt + 1.06f, boardZ}, {0.3f, 0.12f, 0.14f}, 0.03f,
                   kit::Flash(side < 0 ? Vector3{1.f, 0.08f, 0.08f} : Vector3{0.12f, 0.32f, 1.f},
                              side < 0 ? 0 : 1));
    }
    m.Box({0.f, yt + 0.98f, boardZ}, {w - 0.1f, 0.08f, 0.12f}, kDarkSteel);
    m.Text("POLICE", {0.f, yt + 0.28f, boardZ - 0.045f}, Z(-1.f), X(), 0.34f, kWhite);
    m.Cylinder({0.f, yt + 0.15f, front - 0.22f}, X(), 0.12f, 0.9f, 10, kDarkSteel);
    // At the tail: the guard bar with its lamps.
    m.Box({0.f, yb + 0.35f, rear + 0.1f}, {w * 0.9f, 0.16f, 0.14f}, kDarkSteel);
    for (float side : {-1.f, 1.f}) {
        m.Box({side * 0.55f, (yb + 0.35f + frameY) * 0.5f, rear + 0.15f}, {0.1f, 0.3f, 0.1f},
              kDarkSteel);
        m.Plate({side * w * 0.34f, yb + 0.35f, rear + 0.026f}, Z(-1.f), X(), 0.4f, 0.12f,
                kTailLamp);
    }
}

// What a parked carrier's deck stands on, from the ground up to the deck: the frame, a pair of
// axles at the back, legs at the front. The lifter's also has the rams that tilt its deck and the
// hinge its tilted tail hangs from.
void CarrierChassis(MeshBuilder& m, Vector3 s, bool lifter) {
    const float w = s.x, h = s.y, l = s.z;
    const float bottom = -h * 0.5f, top = h * 0.5f;
    for (float side : {-1.f, 1.f})
        m.Box({side * 0.6f, top - 0.14f, 0.f}, {0.18f, 0.28f, l - 0.1f}, kit::Paint(0.5f));
    const int members = std::max(2, static_cast<int>(l / 2.5f));
    for (int i = 0; i < members; ++i) {
        const float z =
            -l * 0.45f + l * 0.9f * static_cast<float>(i) / static_cast<float>(members - 1);
        m.Box({0.f, top - 0.1f, z}, {1.36f, 0.12f, 0.12f}, kit::Paint(0.5f));
    }
    const float r = std::min(0.5f, h * 0.46f), tyre = 0.32f;
    const float wheelX = w * 0.5f - tyre * 0.5f - 0.05f;
    const float axles[] = {-l * 0.5f + 1.6f, -l * 0.5f + 1.6f + 2.f * r + 0.25f};
    for (float z : axles) {
        m.Cylinder({0.f, bottom + r, z}, X(), 0.07f, w - 0.5f, 6, kDarkSteel);
        for (float side : {-1.f, 1.f})
            SimpleWheel(m, {side * wheelX, bottom + r, z}, r, tyre, side);
    }
    for (float side : {-1.f, 1.f}) {
        // The mudguard over both axles, its stays up to the frame.
        const float guardY = std::min(top - 0.03f, bottom + 2.f * r + 0.05f);
        m.Box({side * wheelX, guardY, (axles[0] + axles[1]) * 0.5f},
              {tyre + 0.06f, 0.04f, axles[1] - axles[0] + 2.f * r + 0.3f}, kTrim);
        // Legs at the front, wound down to pads on the ground.
        const float legZ = l * 0.5f - 1.6f;
        m.Box({side * 0.6f, (bottom + top) * 0.5f, legZ}, {0.12f, h - 0.1f, 0.12f}, kDarkSteel);
        m.Box({side * 0.6f, bottom + 0.03f, legZ}, {0.3f, 0.06f, 0.3f}, kDarkSteel);
        m.Plate({side * (wheelX + tyre * 0.5f + 0.03f), guardY - 0.1f, axles[0] - r - 0.1f},
                X(side), Z(), 0.2f, 0.1f, kit::Lamp({1.f, 0.6f, 0.1f}, 0.4f));
    }
    if (!lifter) return;
    for (float side : {-1.f, 1.f}) {
        const Vector3 foot{side * 0.95f, bottom + 0.3f, l * 0.5f - 0.8f};
        const Vector3 head{side * 0.95f, top - 0.05f, l * 0.5f - 3.2f};
        HydraulicRam(m, foot, head, 0.1f);
        m.Box({side * 0.95f, bottom + 0.25f, l * 0.5f - 0.8f}, {0.2f, 0.2f, 0.3f}, kDarkSteel);
    }
    // The hinge at the tail: knuckles round a pin under the deck's back edge.
    const float pinY = top - 0.1f, pinZ = -l * 0.5f + 0.12f;
    m.Cylinder({0.f, pinY, pinZ}, X(), 0.06f, w - 0.1f, 8, kChrome);
    for (int i = 0; i < 3; ++i)
        m.Cylinder({(static_cast<float>(i) - 1.f) * (w * 0.38f), pinY, pinZ}, X(), 0.1f, 0.4f, 10,
                   kDarkSteel);
}

// The lifter's tail, tilted from the hinge at the deck's back edge down to the ground: a steel
// slab the ramp's shape, strips along it, hazard bands at its foot, knuckles under its head.
void TiltDeck(MeshBuilder& m, Vector3 s, bool coarse = false) {
    const float w = s.x * 0.5f, h = s.y * 0.5f, l = s.z * 0.5f;
    constexpr float kThick = 0.2f;         // m, measured upright
    const float run = s.z / s.y * kThick;  // how far up the slope its underside meets the ground
    const Vector3 slab[8] = {{-w, -h, -l + run},  {w, -h, -l + run}, {w, h - kThick, l},
                             {-w, h - kThick, l}, {-w, -h, -l},      {w, -h, -l},
                             {w, h, l},           {-w, h, l}};
    m.Hexa(slab, kSteel);
    if (coarse) return;
    const Vector3 up = Vector3{0.f, s.y, s.z}.Normalized();
    const Vector3 n = Vector3{0.f, s.z, -s.y}.Normalized();
    const float slope = Vector3{0.f, s.y, s.z}.Length();
    const Vector3 foot{0.f, -h, -l};
    const int strips = std::max(2, static_cast<int>(s.x / 0.5f));
    for (int i = 0; i < strips; ++i) {
        const float x =
            -s.x * 0.4f + s.x * 0.8f * static_cast<float>(i) / static_cast<float>(strips - 1);
        m.Plate(foot + up * (slope * 0.52f) + n * 0.012f + X(x), n, up, slope * 0.9f, 0.07f,
                kDarkSteel);
    }
    const int bands = std::max(2, static_cast<int>(s.x / 0.35f));
    for (int i = 0; i < bands; ++i) {
        const float x = -w + s.x * (static_cast<float>(i) + 0.5f) / static_cast<float>(bands);
        m.Plate(foot + up * 0.35f + n * 0.014f + X(x), n, X(),
                s.x / static_cast<float>(bands) * 0.98f, 0.5f,
                i % 2 ? kTrim : Fixed({0.95f, 0.75f, 0.1f}, 0.3f));
    }
    for (int i = 0; i < 2; ++i)
        m.Cylinder({(static_cast<float>(i) - 0.5f) * (s.x * 0.76f), h - kThick - 0.1f, l - 0.12f},
                   X(), 0.1f, 0.4f, 10, kDarkSteel);
}

// A truck's cab standing on the ground: the cab over its front wheels, a bumper low in front.
void StandingCab(MeshBuilder& m, Vector3 s) {
    const float w = s.x, h = s.y, l = s.z;
    const float r = 0.5f, bottom = -h * 0.5f;
    const float cabBottom = bottom + r * 1.5f;
    Cab(m, {0.f, (cabBottom + h * 0.5f) * 0.5f, 0.f}, {w, h * 0.5f - cabBottom, l}, true);
    m.Box({0.f, bottom + r, 0.f}, {w - 0.7f, r * 1.2f, l - 0.4f}, kTrim);
    m.BevelBox({0.f, bottom + 0.55f, l * 0.5f - 0.15f}, {w, 0.35f, 0.3f}, 0.05f, kTrim);
    for (float side : {-1.f, 1.f}) {
        SimpleWheel(m, {side * (w * 0.5f - 0.22f), bottom + r, -l * 0.1f}, r, 0.34f, side);
        Arch(m, side * w * 0.5f, cabBottom, -l * 0.1f, r + 0.12f, kRubber);
    }
}

// The parked helicopter's belly under its bay: the lower hull on two skids and their struts.
void HeliBelly(MeshBuilder& m, Vector3 s) {
    const float w = s.x, h = s.y, l = s.z;
    const float skidY = -h * 0.5f + 0.05f, hullBottom = -h * 0.5f + 0.24f;
    m.BevelBox({0.f, (hullBottom + h * 0.5f) * 0.5f, 0.f}, {w - 0.5f, h * 0.5f - hullBottom, l},
               0.08f, kit::Paint());
    for (float side : {-1.f, 1.f}) {
        const float x = side * (w * 0.5f - 0.08f);
        const float toe = l * 0.36f;
        m.Cylinder({x, skidY, (toe - l * 0.42f) * 0.5f}, Z(), 0.05f, toe + l * 0.42f, 8, kTrim);
        Bar(m, {x, skidY, toe - 0.02f}, {x, skidY + 0.16f, toe + 0.35f}, 0.05f, kTrim, 8);
        for (float z : {-l * 0.28f, l * 0.2f})
            Bar(m, {x, skidY, z}, {side * (w * 0.5f - 0.32f), hullBottom + 0.06f, z}, 0.05f, kTrim);
    }
}

// Over the parked helicopter's bay: the roof, the engine's hump and, in the middle, the rotor's
// mast and head.
void HeliRoof(MeshBuilder& m, Vector3 s) {
    constexpr float kMastZ = 0.f;
    const float w = s.x, h = s.y, l = s.z;
    m.BevelBox({0.f, -h * 0.5f + 0.13f, 0.f}, {w, 0.26f, l}, 0.1f, kit::Paint());
    m.BevelBox({0.f, -h * 0.5f + 0.36f, kMastZ - 0.5f}, {w * 0.5f, 0.24f, l * 0.3f}, 0.08f,
               kit::Paint(0.9f));
    for (float side : {-1.f, 1.f})
        m.Cylinder({side * w * 0.16f, -h * 0.5f + 0.38f, kMastZ - 0.5f - l * 0.15f - 0.15f}, Z(),
                   0.09f, 0.3f, 8, kDarkSteel);
    m.Cylinder({0.f, h * 0.5f - 0.12f, kMastZ}, Y(), 0.12f, 0.24f, 8, kDarkSteel);
    m.Cylinder({0.f, h * 0.5f - 0.05f, kMastZ}, Y(), 0.3f, 0.08f, 10, kDarkSteel);
    // The blade across the one the rotor's own box draws.
    m.BevelBox({0.f, h * 0.5f - 0.03f, kMastZ}, {0.4f, 0.05f, l * 0.85f}, 0.015f, kTrim);
}

// The parked helicopter's tail: out of the hull's top at the front of the box (+z), the boom
// narrows to the fin, the stabiliser and the tail rotor at the back.
void HeliTail(MeshBuilder& m, Vector3 s) {
    const float w = s.x, h = s.y, l = s.z;
    const float b = -h * 0.5f;  // the box's floor; the boom's root meets the hull's top there
    const float neck = l * 0.5f - 2.5f, end = -l * 0.5f + 0.3f;
    const Vector3 root[8] = {{-w * 0.5f, b, l * 0.5f},       {w * 0.5f, b, l * 0.5f},
                             {0.4f, b + 0.45f, neck},        {-0.4f, b + 0.45f, neck},
                             {-w * 0.5f, b + 1.f, l * 0.5f}, {w * 0.5f, b + 1.f, l * 0.5f},
                             {0.4f, b + 1.f, neck},          {-0.4f, b + 1.f, neck}};
    m.Hexa(root, kit::Paint());
    const Vector3 boom[8] = {{-0.4f, b + 0.45f, neck}, {0.4f, b + 0.45f, neck},
                             {0.2f, b + 0.6f, end},    {-0.2f, b + 0.6f, end},
                             {-0.4f, b + 1.f, neck},   {0.4f, b + 1.f, neck},
                             {0.2f, b + 0.95f, end},   {-0.2f, b + 0.95f, end}};
    m.Hexa(boom, kit::Paint());
    const float top = h * 0.5f;
    const Vector3 fin[8] = {{-0.07f, b + 0.9f, end + 0.9f}, {0.07f, b + 0.9f, end + 0.9f},
                            {0.07f, b + 0.9f, end},         {-0.07f, b + 0.9f, end},
                            {-0.07f, top, end + 0.25f},     {0.07f, top, end + 0.25f},
                            {0.07f, top, end - 0.25f},      {-0.07f, top, end - 0.25f}};
    m.Hexa(fin, kit::Paint(0.85f));
    m.Box({0.f, b + 0.78f, end + 1.4f}, {w * 0.7f, 0.07f, 0.5f}, kit::Paint(0.85f));
    // The tail rotor on the fin's side.
    const Vector3 hub{0.2f, (b + 0.9f + top) * 0.5f, end + 0.1f};
    m.Cylinder(hub, X(), 0.08f, 0.16f, 8, kDarkSteel);
    m.Box(hub + X(0.06f), {0.03f, 1.1f, 0.12f}, kTrim);
    m.Box(hub + X(0.06f), {0.03f, 0.12f, 0.5f}, kTrim);
    m.Plate({0.f, b + 0.78f, end - 0.3f - 0.004f}, Z(-1.f), X(), 0.2f, 0.1f, kTailLamp);
}

// A flat disc facing `normal`, seen from that side.
void Disc(MeshBuilder& m, Vector3 c, Vector3 normal, float radius, int segments, const Look& look) {
    const Vector3 side = std::abs(normal.y) < 0.9f ? Y() : X();
    const Vector3 u = normal.Cross(side).Normalized(), v = normal.Cross(u);
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2.f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 2.f * kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
        m.Tri(c, c + (u * std::cos(a0) + v * std::sin(a0)) * radius,
              c + (u * std::cos(a1) + v * std::sin(a1)) * radius, c - normal, look);
    }
}

// A round pole filling its box's height, a collar at its foot and a cap on top.
void Post(MeshBuilder& m, Vector3 s) {
    const float r = std::min(s.x, s.z) * 0.5f;
    m.Cylinder({}, Y(), r * 0.8f, s.y, 8, kit::Paint());
    m.Cylinder({0.f, -s.y * 0.5f + 0.2f, 0.f}, Y(), r, 0.4f, 8, kit::Paint(0.8f));
    m.Cylinder({0.f, s.y * 0.5f - 0.04f, 0.f}, Y(), r, 0.08f, 8, kit::Paint(0.8f));
}

// A wind wheel's blade from the hub (the box's foot) to its narrow tip.
void Blade(MeshBuilder& m, Vector3 s) {
    const float w = s.x * 0.5f, h = s.y * 0.5f, d = s.z * 0.5f;
    const Vector3 k[8] = {{-w, -h, -d},
                          {w, -h, -d},
                          {w, -h, d},
                          {-w, -h, d},
                          {-w * 0.3f, h, -d * 0.4f},
                          {w * 0.3f, h, -d * 0.4f},
                          {w * 0.3f, h, d * 0.4f},
                          {-w * 0.3f, h, d * 0.4f}};
    m.Hexa(k, kit::Paint());
}

// A framed board lettered on both faces, the material's colour inside the frame.
void SignBoard(MeshBuilder& m, Vector3 s, std::string_view text) {
    const float w = s.x, h = s.y, d = s.z;
    m.Box({}, {w - 0.1f, h - 0.1f, d * 0.6f}, kit::Paint());
    for (float side : {-1.f, 1.f}) {
        m.Box({side * (w * 0.5f - 0.05f), 0.f, 0.f}, {0.1f, h, d}, kDarkSteel);
        m.Box({0.f, side * (h * 0.5f - 0.05f), 0.f}, {w - 0.2f, 0.1f, d}, kDarkSteel);
        const float letters =
            std::min(h * 0.4f, (w - 0.4f) / (static_cast<float>(text.size()) * 6.f / 7.f));
        m.Text(text, {0.f, -letters * 0.5f + h * 0.08f, side * (d * 0.3f + 0.006f)}, Z(side),
               X(-side), letters, kNavy);
        m.Plate({0.f, -h * 0.3f, side * (d * 0.3f + 0.006f)}, Z(side), X(), w - 0.4f, 0.1f, kNavy);
    }
}

// A road sign on its pole: a speed limit (red ring, white face, the figure) or a parking sign
// (a blue square with the P), the same on both faces.
void RoadSign(MeshBuilder& m, Vector3 s, bool parking) {
    const float h = s.y, face = std::min(s.x, 0.7f) * 0.5f;
    const float centre = h * 0.5f - face;
    m.Cylinder({0.f, (centre - h * 0.5f) * 0.5f - 0.05f, 0.f}, Y(), 0.04f, centre + h * 0.5f - 0.1f,
               6, kSteel);
    if (parking) {
        m.BevelBox({0.f, centre, 0.f}, {face * 2.f, face * 2.f, 0.04f}, 0.03f,
                   Fixed({0.1f, 0.3f, 0.75f}, 0.3f));
    } else {
        m.Cylinder({0.f, centre, 0.f}, Z(), face, 0.04f, 16, Fixed({0.8f, 0.08f, 0.06f}, 0.3f));
    }
    for (float side : {-1.f, 1.f}) {
        const Vector3 n = Z(side);
        const float z = side * 0.026f;
        if (parking) {
            m.Text("P", {0.f, centre - face * 0.6f, z}, n, X(-side), face * 1.2f, kWhite);
            continue;
        }
        Disc(m, {0.f, centre, z}, n, face * 0.78f, 16, kWhite);
        m.Text("30", {0.f, centre - face * 0.35f, z + side * 0.006f}, n, X(-side), face * 0.7f,
               Fixed({0.05f, 0.05f, 0.05f}, 0.1f));
    }
}

// A police officer standing guard: boots, legs, the jacket with its reflective band, arms at
// the sides, the head under a peaked cap.
void Guard(MeshBuilder& m, Vector3 s) {
    const float k = s.y / 1.8f;  // laid out for 1.8 m
    const float w = s.x;
    auto y = [&](float metres) { return -s.y * 0.5f + metres * k; };
    const Look skin = Fixed({0.86f, 0.67f, 0.52f}, 0.1f);
    for (float side : {-1.f, 1.f}) {
        const float x = side * w * 0.17f;
        m.BevelBox({x, y(0.05f), 0.03f}, {w * 0.26f, 0.1f * k, 0.3f * k}, 0.03f, kTrim);
        m.BevelBox({x, y(0.5f), 0.f}, {w * 0.25f, 0.8f * k, 0.22f * k}, 0.04f, kit::Paint(0.55f));
        m.BevelBox({side * w * 0.4f, y(1.12f), 0.f}, {w * 0.16f, 0.56f * k, 0.16f * k}, 0.04f,
                   kit::Paint());
        m.BevelBox({side * w * 0.4f, y(0.8f), 0.f}, {w * 0.13f, 0.1f * k, 0.12f * k}, 0.03f, skin);
    }
    m.BevelBox({0.f, y(1.17f), 0.f}, {w * 0.66f, 0.66f * k, 0.3f * k}, 0.06f, kit::Paint());
    m.Box({0.f, y(1.05f), 0.f}, {w * 0.67f, 0.06f * k, 0.31f * k},
          Fixed({0.85f, 0.9f, 0.2f}, 0.4f));
    m.BevelBox({0.f, y(1.6f), 0.f}, {w * 0.36f, 0.26f * k, 0.26f * k}, 0.07f, skin);
    m.BevelBox({0.f, y(1.76f), 0.f}, {w * 0.42f, 0.08f * k, 0.3f * k}, 0.02f, kit::Paint(0.5f));
    m.Box({0.f, y(1.73f), 0.17f * k}, {w * 0.36f, 0.02f * k, 0.1f * k}, kTrim);
}

// A wall of the garage, its long side along whichever of x and z is the longer: piers on both
// faces, a darker plinth and a band of high windows.
void GarageWall(MeshBuilder& m, Vector3 s) {
    m.Box({}, s, kit::Paint());
    const bool alongX = s.x >= s.z;
    const float length = alongX ? s.x : s.z, thick = alongX ? s.z : s.x;
    const Vector3 along = alongX ? X() : Z(), out = alongX ? Z() : X();
    const int bays = std::max(1, static_cast<int>(length / 4.f));
    for (float side : {-1.f, 1.f}) {
        const Vector3 face = out * (side * (thick * 0.5f + 0.004f));
        m.Plate(face + Y(-s.y * 0.5f + 0.4f), out * side, along, length - 0.02f, 0.8f,
                kit::Paint(0.6f));
        for (int i = 0; i < bays; ++i) {
            const float t =
                -length * 0.5f + length * (static_cast<float>(i) + 0.5f) / static_cast<float>(bays);
            m.Plate(face + along * t + Y(s.y * 0.5f - 1.1f), out * side, along,
                    length / static_cast<float>(bays) * 0.6f, 0.9f, kGlass);
        }
        for (int i = 0; i <= bays; ++i) {
            const float t = std::clamp(
                -length * 0.5f + length * static_cast<float>(i) / static_cast<float>(bays),
                -length * 0.5f + 0.2f, length * 0.5f - 0.2f);
            const Vector3 c = out * (side * (thick * 0.5f - 0.02f)) + along * t;
            m.Box(c, (alongX ? Vector3{0.4f, s.y, 0.06f} : Vector3{0.06f, s.y, 0.4f}),
                  kit::Paint(0.85f));
        }
    }
}

// The garage's roof: the slab, and rows of lamps on its underside that light the bays.
void GarageRoof(MeshBuilder& m, Vector3 s) {
    m.Box({}, s, kit::Paint(0.9f));
    const Look lamp = kit::Lamp({1.f, 0.97f, 0.88f}, 1.f);
    const int rows = std::max(1, static_cast<int>(s.z / 7.f));
    const int strips = std::max(1, static_cast<int>(s.x / 7.f));
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < strips; ++k) {
            const float x =
                -s.x * 0.5f + s.x * (static_cast<float>(k) + 0.5f) / static_cast<float>(strips);
            const float z =
                -s.z * 0.5f + s.z * (static_cast<float>(r) + 0.5f) / static_cast<float>(rows);
            m.Plate({x, -s.y * 0.5f - 0.004f, z}, Y(-1.f), X(), 2.4f, 0.35f, lamp);
        }
}

// The garage's floor: pale concrete, lit by the roof's lamps, with its bays painted on.
void GarageFloor(MeshBuilder& m, Vector3 s) {
    m.Plate({}, Y(), X(), s.x, s.z, kit::Lamp({0.66f, 0.66f, 0.64f}, 0.25f));
    const Look paint = Fixed({0.95f, 0.78f, 0.15f}, 0.2f);
    const int bays = std::max(1, static_cast<int>(s.x / 4.5f));
    for (int i = 1; i < bays; ++i) {
        const float x = -s.x * 0.5f + s.x * static_cast<float>(i) / static_cast<float>(bays);
        m.Plate({x, 0.003f, -s.z * 0.2f}, Y(), Z(), s.z * 0.5f, 0.12f, paint);
    }
    m.Plate({0.f, 0.003f, s.z * 0.05f}, Y(), X(), s.x * 0.96f, 0.12f, paint);
}

// A traffic island: a kerb round a bed of the material's grass, a path across it.
void Island(MeshBuilder& m, Vector3 s) {
    const Look kerb = Fixed({0.74f, 0.74f, 0.72f}, 0.2f);
    constexpr float kKerb = 0.35f;
    for (float side : {-1.f, 1.f}) {
        m.BevelBox({side * (s.x * 0.5f - kKerb * 0.5f), 0.f, 0.f}, {kKerb, s.y, s.z}, 0.05f, kerb);
        m.BevelBox({0.f, 0.f, side * (s.z * 0.5f - kKerb * 0.5f)}, {s.x - 2.f * kKerb, s.y, kKerb},
                   0.05f, kerb);
    }
    m.Box({0.f, -0.02f, 0.f}, {s.x - 2.f * kKerb, s.y - 0.04f, s.z - 2.f * kKerb}, kit::Paint());
    m.Plate({0.f, s.y * 0.5f - 0.035f, 0.f}, Y(), Z(), s.z - 2.f * kKerb, 1.6f, kerb);
}

}  // namespace

// The cheap selves: the box and the parts that give it its outline.
bool Coarse(std::string_view name, Vector3 s, MeshBuilder& m) {
    if (name == "building") {
        m.Box({0.f, -0.15f, 0.f}, {s.x - 0.3f, s.y - 0.3f, s.z - 0.3f}, kit::Paint(0.85f));
        m.Box({0.f, s.y * 0.5f - 0.15f, 0.f}, {s.x, 0.3f, s.z}, kit::Paint(0.7f));
    } else if (name == "tree") {
        m.Cylinder({0.f, -s.y * 0.3f, 0.f}, Y(), std::min(s.x, s.z) * 0.06f, s.y * 0.4f, 5,
                   Fixed({0.36f, 0.25f, 0.15f}, 0.05f));
        m.Box({0.f, s.y * 0.12f, 0.f}, {s.x * 0.9f, s.y * 0.6f, s.z * 0.9f}, kit::Paint());
    } else if (name == "bush" || name == "helipad") {
        m.Box({}, s, kit::Paint());
    } else if (name == "pavement") {
        m.Box({-0.15f, 0.f, 0.f}, {s.x - 0.3f, s.y, s.z}, kit::Paint());
        m.Box({s.x * 0.5f - 0.15f, 0.01f, 0.f}, {0.3f, s.y + 0.02f, s.z},
              Fixed({0.78f, 0.78f, 0.76f}, 0.2f));
    } else if (name == "street-light") {
        m.Box({0.f, 0.f, -s.z * 0.5f + 0.25f}, {0.16f, s.y, 0.16f}, kit::Paint());
        m.Box({0.f, s.y * 0.5f - 0.15f, 0.f}, {0.1f, 0.1f, s.z}, kit::Paint());
    } else if (name == "tyre") {
        m.Cylinder({}, Y(), std::min(s.x, s.z) * 0.5f, s.y, 8, kRubber);
    } else if (name == "carrier-chassis" || name == "lifter-chassis") {
        for (float side : {-1.f, 1.f})
            m.Box({side * 0.6f, s.y * 0.5f - 0.14f, 0.f}, {0.18f, 0.28f, s.z - 0.1f},
                  kit::Paint(0.5f));
        const float r = std::min(0.5f, s.y * 0.46f);
        m.Cylinder({0.f, -s.y * 0.5f + r, -s.z * 0.5f + 1.6f + r}, X(), r, s.x - 0.1f, 6, kRubber);
    } else if (name == "heli-belly") {
        m.Box({0.f, 0.05f, 0.f}, {s.x - 0.5f, s.y * 0.6f, s.z}, kit::Paint());
    } else if (name == "heli-roof") {
        m.Box({0.f, -s.y * 0.5f + 0.13f, 0.f}, {s.x, 0.26f, s.z}, kit::Paint());
    } else if (name == "tilt-deck" || name == "guard" || name == "sign-board" ||
               name == "speed-sign" || name == "parking-sign" || name == "post") {
        // Little that is seen far off: the box, narrowed to the thing's outline.
        const float across = name == "guard" ? 0.6f : name == "post" ? 0.8f : 1.f;
        if (name == "tilt-deck")
            TiltDeck(m, s, true);
        else if (name == "speed-sign" || name == "parking-sign") {
            m.Box({0.f, s.y * 0.5f - 0.35f, 0.f}, {0.6f, 0.6f, 0.04f}, kit::Paint());
            m.Box({0.f, -0.35f, 0.f}, {0.08f, s.y - 0.7f, 0.08f}, kSteel);
        } else
            m.Box({}, {s.x * across, s.y, s.z * across}, kit::Paint());
    } else if (name == "fence") {
        // The rails without their posts.
        for (float y : {-0.3f, 0.3f})
            m.Box({0.f, s.y * y, 0.f}, {s.x, s.y * 0.2f, s.z}, kit::Paint());
    } else if (name == "zebra") {
        // Nothing far off: a crossing is a few centimetres of paint.
        m.Plate({}, Y(), X(), s.x, s.z, kit::Paint(0.8f));
    } else {
        return false;
    }
    return true;
}

bool BuildModel(std::string_view name, Vector3 s, MeshBuilder& m, bool coarse) {
    if (coarse && Coarse(name, s, m)) return true;
    if (name == "police-car" || name == "car" || name == "police-car-whole" ||
        name == "car-whole") {
        CarStyle st;
        st.police = name.starts_with("police");
        st.cabinInside = name.ends_with("whole");
        st.wheels = st.cabinInside && !st.police;
        Car(m, {}, s, st);
    } else if (name == "limousine" || name == "limousine-whole") {
        CarStyle st;
        st.cabin = name == "limousine-whole";
        st.cabinInside = st.cabin;
        st.wheels = st.cabin;
        st.windows = 3;
        st.wheelBase = 0.62f;
        Car(m, {}, s, st);
    } else if (name == "limo-cabin") {
        Greenhouse g;
        g.y0 = -s.y * 0.5f;
        g.y1 = s.y * 0.5f;
        g.baseFront = s.z * 0.26f;
        g.baseRear = -s.z * 0.34f;
        g.topFront = g.baseFront - s.y * 1.1f;
        g.topRear = g.baseRear + s.y * 0.6f;
        g.baseWidth = s.x * 0.88f;
        g.topWidth = s.x * 0.76f;
        g.windows = 3;
        Cabin(m, g);
    } else if (name == "truck") {
        Truck(m, s, true);
    } else if (name == "lifter") {
        Lifter(m, s);
    } else if (name == "truck-cab") {
        StandingCab(m, s);
    } else if (name == "carrier-chassis" || name == "lifter-chassis") {
        CarrierChassis(m, s, name == "lifter-chassis");
    } else if (name == "tilt-deck") {
        TiltDeck(m, s);
    } else if (name == "load-cars") {
        Row(m, s, 4.4f, false);
    } else if (name == "load-limos") {
        Row(m, s, 6.2f, true);
    } else if (name == "load-animals") {
        AnimalBox(m, s);
    } else if (name == "helicopter") {
        Helicopter(m, s);
    } else if (name == "heli-nose") {
        HeliNose(m, s);
    } else if (name == "heli-hull") {
        HeliHull(m, s);
    } else if (name == "heli-belly") {
        HeliBelly(m, s);
    } else if (name == "heli-roof") {
        HeliRoof(m, s);
    } else if (name == "heli-tail") {
        HeliTail(m, s);
    } else if (name == "tyre") {
        Tyre(m, s);
    } else if (name == "deck") {
        Deck(m, {}, s);
    } else if (name == "rail") {
        Rail(m, s);
    } else if (name == "ramp") {
        Ramp(m, s);
    } else if (name == "fence") {
        Fence(m, s);
    } else if (name == "road-marks" || name == "edge-marks") {
        Markings(m, s, name == "road-marks", coarse);
    } else if (name == "pavement") {
        Pavement(m, s);
    } else if (name == "street-light") {
        StreetLight(m, s);
    } else if (name == "building") {
        Building(m, s);
    } else if (name == "tree") {
        Tree(m, s);
    } else if (name == "bush") {
        Bush(m, s);
    } else if (name == "zebra") {
        Zebra(m, s);
    } else if (name == "garage-front") {
        GarageFront(m, s);
    } else if (name == "helipad") {
        Helipad(m, s);
    } else if (name == "island") {
        Island(m, s);
    } else if (name == "garage-wall") {
        GarageWall(m, s);
    } else if (name == "garage-roof") {
        GarageRoof(m, s);
    } else if (name == "garage-floor") {
        GarageFloor(m, s);
    } else if (name == "post") {
        Post(m, s);
    } else if (name == "blade") {
        Blade(m, s);
    } else if (name == "sign-board") {
        SignBoard(m, s, "POLICE");
    } else if (name == "speed-sign" || name == "parking-sign") {
        RoadSign(m, s, name == "parking-sign");
    } else if (name == "guard") {
        Guard(m, s);
    } else if (name == "rounded") {
        m.BevelBox({}, s, 0.34f * std::min({s.x, s.y, s.z}), kit::Paint());
    } else {
        return false;
    }
    return true;
}

}  // namespace patrol
