// Where a tap lands: the edges of a control, a gap between two, what lies over a button, and
// canvases of equal order. A hit box one pixel too wide opens the wrong level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class UiHitTest : public test::EngineFixture {
protected:
    std::vector<std::string> clicks;

    SceneObject& Canvas(Scene& s, const char* name, int order) {
        SceneObject& c = s.CreateObject(name);
        c.AddComponent<UiRect>().size = {1280.f, 720.f};
        c.AddComponent<patrol::Canvas>().sortingOrder = order;
        return c;
    }
    // A 100 x 60 button centred `pos` from the canvas centre.
    SceneObject& Button(Scene& s, SceneObject& parent, const char* name, Vector2 pos) {
        SceneObject& b = s.CreateObject(name, &parent);
        b.transform().SetLocalPosition({pos.x, pos.y, 0.f});
        b.AddComponent<UiRect>().size = {100.f, 60.f};
        b.AddComponent<Image>();
        b.AddComponent<patrol::Button>().listeners.push_back(
            [this, name] { clicks.push_back(name); });
        return b;
    }
    // A graphic of the given size over `pos`, without a button.
    template <class G>
    SceneObject& Cover(Scene& s, SceneObject& parent, const char* name, Vector2 pos,
                       bool raycastTarget) {
        SceneObject& o = s.CreateObject(name, &parent);
        o.transform().SetLocalPosition({pos.x, pos.y, 0.f});
        o.AddComponent<UiRect>().size = {300.f, 200.f};
        o.AddComponent<G>().raycastTarget = raycastTarget;
        return o;
    }
    std::string TapAt(Vector2 p) {
        clicks.clear();
        engine->Ui().QueuePointer(UiSystem::PointerAction::Down, p);
        engine->Ui().QueuePointer(UiSystem::PointerAction::Up, p);
        Frames(1);
        return clicks.empty() ? "nothing" : clicks.front();
    }
};

TEST_F(UiHitTest, EdgesJustInsideAndOutsideTwoNeighbouringControls) {
    // Two level icons 100 wide, 20 apart: centres at x = 590 and 710 on screen.
    LoadScene([this](Scene& s) {
        SceneObject& c = Canvas(s, "canvas", 0);
        Button(s, c, "level1", {-50.f, 0.f});
        Button(s, c, "level2", {70.f, 0.f});
    });
    struct Row {
        float x, y;
        const char* hit;
    };
    const Row rows[] = {
        {540.f, 360.f, "level1"},   {639.9f, 360.f, "level1"},  {640.f, 360.f, "nothing"},
        {650.f, 360.f, "nothing"},  {659.9f, 360.f, "nothing"}, {660.f, 360.f, "level2"},
        {759.9f, 360.f, "level2"},  {760.f, 360.f, "nothing"},  {539.9f, 360.f, "nothing"},
        {590.f, 330.f, "level1"},   {590.f, 389.9f, "level1"},  {590.f, 390.f, "nothing"},
        {590.f, 329.9f, "nothing"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y));
        EXPECT_EQ(TapAt({r.x, r.y}), r.hit);
    }
}

TEST_F(UiHitTest, ALabelOrPictureOverAButtonLetsTheTapThroughUnlessItTakesHits) {
    struct Row {
        const char* name;
        bool image;  // else a text
        bool raycastTarget;
        const char* hit;
    };
    const Row rows[] = {
        {"label", false, false, "button"},
        {"picture", true, false, "button"},
        {"label that takes hits", false, true, "nothing"},
        {"picture that takes hits", true, true, "nothing"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SetUp();
        LoadScene([&](Scene& s) {
            SceneObject& c = Canvas(s, "canvas", 0);
            Button(s, c, "button", {0.f, 0.f});
            // Drawn after the button, so over it.
            if (r.image)
                Cover<Image>(s, c, "cover", {0.f, 0.f}, r.raycastTarget);
            else
                Cover<Text>(s, c, "cover", {0.f, 0.f}, r.raycastTarget);
        });
        EXPECT_EQ(TapAt({640.f, 360.f}), r.hit);
    }
}

TEST_F(UiHitTest, AtEqualSortingOrderTheCanvasMadeLaterIsOnTop) {
    for (bool secondFirst : {false, true}) {
        SCOPED_TRACE(secondFirst);
        SetUp();
        LoadScene([&](Scene& s) {
            const char* names[] = {"first", "second"};
            if (secondFirst) std::swap(names[0], names[1]);
            for (const char* name : names) Button(s, Canvas(s, name, 2), name, {0.f, 0.f});
            // A lower canvas made last stays below both.
            Button(s, Canvas(s, "low", 1), "low", {0.f, 0.f});
        });
        EXPECT_EQ(TapAt({640.f, 360.f}), secondFirst ? "first" : "second");
    }
}

// A tap is tested against the box the control reports, however deep it sits: under moved and
// scaled panels (one mirrored), and under a canvas inside another, which starts again from the
// screen centre.
TEST_F(UiHitTest, DeepControlsTakeTapsInsideTheBoxTheyReport) {
    SceneObject* deep = nullptr;
    SceneObject* inner = nullptr;
    LoadScene([&](Scene& s) {
        SceneObject& c = Canvas(s, "canvas", 0);
        SceneObject& panel = s.CreateObject("panel", &c);
        panel.transform().SetLocalPosition({-200.f, 100.f, 0.f});
        panel.transform().SetLocalScale({0.5f, 1.5f, 1.f});
        SceneObject& mirror = s.CreateObject("mirror", &panel);
        mirror.transform().SetLocalPosition({60.f, -40.f, 0.f});
        mirror.transform().SetLocalScale({-2.f, 0.5f, 1.f});
        deep = &Button(s, mirror, "deep", {30.f, 20.f});
        SceneObject& nested = Canvas(s, "nested", 0);
        nested.transform().SetParent(&panel.transform());
        nested.transform().SetLocalPosition({300.f, 300.f, 0.f});  // not counted: a canvas
        nested.transform().SetLocalScale({1.25f, 1.25f, 1.f});
        inner = &Button(s, nested, "inner", {200.f, -150.f});
    });
    for (SceneObject* o : {deep, inner}) {
        const UiRect::Box box = o->GetComponent<UiRect>()->ScreenBox();
        SCOPED_TRACE(o->Name() + " " + std::to_string(box.min.x) + "," + std::to_string(box.min.y) +
                     " .. " + std::to_string(box.max.x) + "," + std::to_string(box.max.y));
        ASSERT_LT(box.min.x, box.max.x);
        const Vector2 centre = (box.min + box.max) * 0.5f;
        EXPECT_EQ(TapAt(centre), o->Name());
        EXPECT_EQ(TapAt({box.min.x + 0.05f, box.min.y + 0.05f}), o->Name());
        EXPECT_EQ(TapAt({box.max.x - 0.05f, box.max.y - 0.05f}), o->Name());
        EXPECT_EQ(TapAt({box.max.x + 0.05f, centre.y}), "nothing");
        EXPECT_EQ(TapAt({centre.x, box.min.y - 0.05f}), "nothing");
    }
    // The canvas inside counts neither its own position nor what lies above it, only its scale.
    const UiRect::Box box = inner->GetComponent<UiRect>()->ScreenBox();
    EXPECT_NEAR((box.min.x + box.max.x) * 0.5f, 640.f + 200.f * 1.25f, 1e-3f);
}

}  // namespace
}  // namespace patrol
