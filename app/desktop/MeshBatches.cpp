#include "app/desktop/MeshBatches.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/FrameView.h"
#include "app/desktop/Models.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"

namespace patrol {

namespace {

int IndexOf(MeshRenderer::Shape s) {
    switch (s) {
        case MeshRenderer::Shape::Box:
            return kBox;
        case MeshRenderer::Shape::Sphere:
            return kSphere;
        case MeshRenderer::Shape::Cylinder:
            return kCylinder;
        case MeshRenderer::Shape::Plane:
            return kPlane;
        case MeshRenderer::Shape::Ramp:
            return kRamp;
    }
    return kBox;
}

// Beyond this (m from the eye to a model's bounding sphere) a model is drawn coarse: its
// windows, joints and lettering would be a pixel or two, under fog.
constexpr float kDetailDistance = 30.f;
// A thing whose radius over its distance is less than this is not drawn (a few pixels at
// 720 lines): far trees, lamps and cars in the haze.
constexpr float kTinyAngle = 0.01f;
// Squared extent (m^2) of the ground and road slabs, drawn after everything that stands on them.
constexpr float kSlabExtent = 60.f * 60.f;

// The squared size of an instance: the sum of its scaled axes' squared lengths.
float Extent(const Instance& in) {
    const auto& m = in.model;
    float sum = 0.f;
    for (std::size_t i = 0; i < 11; ++i) sum += m[i] * m[i];
    return sum;
}

}  // namespace

ShapeSet::ShapeSet() : meshes_(kShapeCount) {
    meshes_[kBox].Upload(gl::BoxVertices());
    meshes_[kSphere].Upload(gl::SphereVertices(16, 10));
    meshes_[kCylinder].Upload(gl::CylinderVertices(18));
    meshes_[kPlane].Upload(gl::PlaneVertices());
    meshes_[kRamp].Upload(gl::RampVertices());
    glGenBuffers(1, &instanceVbo_);
}

ShapeSet::~ShapeSet() {
    for (auto& m : meshes_) m.Release();
    glDeleteBuffers(1, &instanceVbo_);
}

int ShapeSet::Model(const std::string& name, Vector3 size, bool coarse) {
    auto& built = models_[name];
    for (const Built& b : built)
        if (b.coarse == coarse && std::abs(b.size.x - size.x) < 1e-3f &&
            std::abs(b.size.y - size.y) < 1e-3f && std::abs(b.size.z - size.z) < 1e-3f)
            return b.id;
    kit::MeshBuilder m;
    int id = -1;
    if (BuildModel(name, size, m, coarse) && !m.Empty()) {
        id = static_cast<int>(meshes_.size());
        meshes_.emplace_back().UploadModel(m.Fitted(size));
    }
    built.push_back({size, coarse, id});
    return id;
}

namespace {

void Bind(const gl::Mesh& mesh, int shape, std::size_t first) {
    if (shape < kShapeCount) {
        // A plain shape has no look of its own: the material's colour and shine, nothing lit
        // from within. Set each time: a draw from a model's arrays leaves these undefined.
        glVertexAttrib4f(8, 1.f, 1.f, 1.f, 0.f);
        glVertexAttrib2f(9, 0.f, -1.f);
    }
    glBindVertexArray(mesh.vao);
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              gl::BufferOffset(first * sizeof(Instance) +
                                               static_cast<std::size_t>(i) * 4 * sizeof(float)));
        glVertexAttribDivisor(2 + i, 1);
    }
}

}  // namespace

void ShapeSet::Draw(int shape, const std::vector<Instance>& list) {
    if (list.empty()) return;
    const gl::Mesh& mesh = meshes_[static_cast<std::size_t>(shape)];
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.size() * sizeof(Instance)),
                 list.data(), GL_STREAM_DRAW);
    Bind(mesh, shape, 0);
    glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertices, static_cast<GLsizei>(list.size()));
}

void ShapeSet::Upload(const ShapeLists& lists) {
    staged_.clear();
    spans_.assign(lists.size(), {0, 0});
    for (std::size_t i = 0; i < lists.size(); ++i) {
        spans_[i] = {staged_.size(), lists[i].size()};
        staged_.insert(staged_.end(), lists[i].begin(), lists[i].end());
    }
    if (staged_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staged_.size() * sizeof(Instance)),
                 staged_.data(), GL_STREAM_DRAW);
}

void ShapeSet::DrawUploaded(int shape) {
    const auto s = static_cast<std::size_t>(shape);
    if (s >= spans_.size() || spans_[s].second == 0) return;
    const gl::Mesh& mesh = meshes_[s];
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    Bind(mesh, shape, spans_[s].first);
    glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertices, static_cast<GLsizei>(spans_[s].second));
}

void MeshBatches::Gather(const RenderRegistry& registry, ShapeSet& shapes, const FrameView& view,
                         const SunView* sun, bool safePalette, float fogDensity) {
    // Past this the fog leaves under 3 % of a surface's own colour.
    const float hidden = fogDensity > 0.f ? 3.5f / fogDensity : 1e9f;
    const auto all = {&opaque, &blended, &beyondMap, &grass, &asphalt, &water, &casters};
    for (ShapeLists* lists : all) {
        for (auto& l : *lists) l.clear();
        lists->resize(std::max(lists->size(), static_cast<std::size_t>(shapes.Count())));
    }
    for (MeshRenderer* m : registry.Meshes()) {
        const Transform& t = m->Owner().transform();
        const Quaternion rot = t.rotation();
        const Vector3 s = t.lossyScale().Scaled(m->size);
        const Vector3 p = t.position();
        const float radius = 0.5f * std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
        // Smaller than a few pixels and deep in the fog: not drawn.
        const float distance = (p - view.eye).Length();
        const bool tiny = radius < kTinyAngle * distance || distance - radius > hidden;
        const bool visible = !tiny && view.Sees(p, radius);
        bool casts = false, onMap = true;
        if (sun) {
            const Vector2 fromSun = sun->Offset(p);
            casts = radius < SunView::kCasterRadius &&
                    std::abs(fromSun.x) < SunView::kReach + radius &&
                    std::abs(fromSun.y) < SunView::kReach + radius;
            // With room for the shader's push along the normal.
            const float reach = SunView::kReach + radius + 0.1f;
            onMap = std::abs(fromSun.x) < reach && std::abs(fromSun.y) < reach;
        }
        if (!visible && !casts) continue;
        const Vector3 x = rot.Rotate({1.f, 0.f, 0.f}) * s.x;
        const Vector3 y = rot.Rotate({0.f, 1.f, 0.f}) * s.y;
        const Vector3 z = rot.Rotate({0.f, 0.f, 1.f}) * s.z;
        Instance in{
            {x.x, x.y, x.z, 0.f, y.x, y.y, y.z, 0.f, z.x, z.y, z.z, 0.f, p.x, p.y, p.z, 1.f},
            Color::White(),
            {0.f, 0.f, 0.25f, 0.f}};
        if (const Material* mat = m->material.get()) {
            in.color = mat->color;
            if (safePalette && mat->GetFloat("_Target") > 0.f)
                in.color = {kSafeTarget.r, kSafeTarget.g, kSafeTarget.b, mat->color.a};
            // The surface's kind: 1 water, 2 grass, 3 asphalt (ground textures drawn by the
            // shader).
            const float wet = mat->GetFloat("_Water"), ground = mat->GetFloat("_Ground");
            in.params = {mat->GetFloat("_Glow"),
                         wet > 0.f ? 1.f : (ground > 0.f ? 1.f + ground : 0.f),
                         mat->GetFloat("_Shine", 0.25f), 0.f};
        }
        const bool isWater = in.params[1] > 0.5f && in.params[1] < 1.5f;
        const bool seeThrough = in.color.a < 0.99f || in.params[0] > 0.f || isWater;
        // A model in its detail near the eye, its coarse self beyond and in the shadow map.
        int id = IndexOf(m->shape), coarseId = id;
        if (!m->model.empty()) {
            const float away = (p - view.eye).Length() - radius;
            const int coarse = shapes.Model(m->model, m->size, true);
            if (coarse >= 0) coarseId = coarse;
            // A big thing keeps its detail further off: a building's windows read from afar.
            const bool near = away < kDetailDistance + 4.f * radius;
            const int fine = near ? shapes.Model(m->model, m->size, false) : -1;
            id = fine >= 0 ? fine : coarseId;
        }
        const auto shape = static_cast<std::size_t>(std::max(id, coarseId));
        for (ShapeLists* lists : all)
            if (lists->size() <= shape) lists->resize(shape + 1);
        if (casts && !seeThrough) casters[static_cast<std::size_t>(coarseId)].push_back(in);
        if (!visible) continue;
        ShapeLists* into = &opaque;
        if (isWater)
            into = &water;
        else if (seeThrough)
            into = &blended;
        else if (in.params[1] > 2.5f)
            into = &asphalt;
        else if (in.params[1] > 1.5f)
            into = &grass;
        else if (!onMap)
            into = &beyondMap;
        (*into)[static_cast<std::size_t>(id)].push_back(in);
    }
    // Small things first: the large ground and road slabs they stand on come last and skip
    // the pixels already covered.
    // Near things first among the rest, so what stands behind them is mostly skipped by the
    // depth test instead of shaded and covered.
    const Vector3 eye = view.eye;
    auto order = [eye](const Instance& in) {
        const float extent = Extent(in);
        if (extent > kSlabExtent) return 1e12f + extent;
        const float dx = in.model[12] - eye.x, dy = in.model[13] - eye.y, dz = in.model[14] - eye.z;
        return dx * dx + dy * dy + dz * dz;
    };
    for (ShapeLists* lists : {&opaque, &grass, &asphalt})
        for (auto& list : *lists)
            std::sort(list.begin(), list.end(),
                      [&](const Instance& a, const Instance& b) { return order(a) < order(b); });
    // The shapes in turn by their nearest instance: the vehicle before the street behind it.
    nearFirst.clear();
    for (std::size_t i = 0; i < opaque.size(); ++i)
        if (!opaque[i].empty()) nearFirst.push_back(static_cast<int>(i));
    std::sort(nearFirst.begin(), nearFirst.end(), [&](int a, int b) {
        return order(opaque[static_cast<std::size_t>(a)].front()) <
               order(opaque[static_cast<std::size_t>(b)].front());
    });

    blobs.clear();
    for (BlobShadow* b : registry.Shadows()) {
        const Transform& t = b->Owner().transform();
        const Vector3 p = t.position();
        const Vector3 f = t.rotation().Rotate({0.f, 0.f, 1.f});
        Vector3 along = Vector3{f.x, 0.f, f.z};
        along = along.Length() > 1e-3f ? along.Normalized() : Vector3{0.f, 0.f, 1.f};
        const Vector3 across{along.z, 0.f, -along.x};
        // Higher above the ground, the shadow spreads and fades.
        const float lift = std::clamp((p.y - b->groundY) * 0.08f, 0.f, 0.6f);
        const Vector3 c{p.x, b->groundY + 0.04f, p.z};
        // Inside the shadow map's square the object casts its own shadow.
        if (sun) {
            const Vector2 onMap = sun->Offset(c);
            if (std::max(std::abs(onMap.x), std::abs(onMap.y)) < SunView::kReach * 0.8f) continue;
        }
        const float w = b->size.x * (1.f + lift), l = b->size.y * (1.f + lift);
        if (!view.Sees(c, std::max(w, l))) continue;
        const Vector3 ax = across * w, az = along * l;
        blobs.push_back(
            {{ax.x, ax.y, ax.z, 0.f, 0.f, 1.f, 0.f, 0.f, az.x, az.y, az.z, 0.f, c.x, c.y, c.z, 1.f},
             {0.f, 0.f, 0.f, b->opacity * (1.f - lift)},
             {0.f, 0.f, 0.f, 1.f}});
    }
}

}  // namespace patrol
