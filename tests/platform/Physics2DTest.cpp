/*
 * Builds small 2D scenes, runs them for a number of frames or physics steps, and checks contacts,
 * pointer taps, hit tests, spin and placement under a canvas. A logging component turns collision,
 * trigger and pointer hooks into lines of text in one shared log, and tests compare that log
 * whole, so both the content and the order of reports count. The log outlives a scene, so it is
 * emptied before each test and again before each tap that a table row checks. Other tests leave
 * the log alone and read the body, the hit test or the drawn box directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "tests/platform/PhysicsFixture.h"

namespace patrol {
namespace {

std::vector<std::string> gLog;

// Records 2D reports and pointer presses on its object.
class Touches : public Component {
    PATROL_COMPONENT(Touches)
    void OnCollisionEntered2D(const Collision2D& c) override {
        // The other object can be null in a collision report, and then a question mark is logged
        // instead of a tag.
        gLog.push_back(Owner().Name() + " hit " + (c.other ? c.other->Tag() : "?"));
    }
    void OnTriggerEntered2D(Collider2D& other) override {
        gLog.push_back(Owner().Name() + " entered " + other.Owner().Tag());
    }
    bool HandlesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent&) override { gLog.push_back(Owner().Name() + " down"); }
    void OnPointerClick(const PointerEvent&) override { gLog.push_back(Owner().Name() + " click"); }
};
PATROL_DEFINE_COMPONENT(Touches, Component) {}

class Physics2DTest : public test::PhysicsFixture {
protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        gLog.clear();
    }
    // Queues press and release together and then runs a single frame, so both are handled in that
    // frame. A tap that lands therefore leaves two lines, down and then click, and a tap that
    // misses leaves none.
    void Tap(Vector2 p) {
        engine->Ui().QueuePointer(UiSystem::PointerAction::Down, p);
        engine->Ui().QueuePointer(UiSystem::PointerAction::Up, p);
        Frames(1);
    }
};

TEST_F(Physics2DTest, ContactsAreReportedWithTheOtherTagPerSector) {
    LoadScene([](Scene& s) {
        // The detecting pointer, static.
        SceneObject& pointer = s.CreateObject("Pointer");
        // Reports are logged with the other object's tag, not its name, so whatever should show up
        // as the other side needs a tag. The wheel has none because the pointer's report names the
        // sector it touched.
        pointer.SetTag("Pointer");
        pointer.transform().SetLocalPosition({640.f, 300.f, 0.f});
        pointer.AddComponent<BoxCollider2D>().size = {200.f, 20.f};
        pointer.AddComponent<Touches>();
        // A body falling flat onto it with two tagged sectors side by side.
        SceneObject& wheel = s.CreateObject("Wheel");
        wheel.transform().SetLocalPosition({640.f, 400.f, 0.f});
        // The body sits on the parent while the colliders sit on its two children, so the sectors
        // fall as one piece and their contacts reach the wheel's own Touches.
        wheel.AddComponent<Rigidbody2D>();
        wheel.AddComponent<Touches>();
        for (auto [name, tag, x] :
             {std::tuple{"Left", "Coins", -40.f}, std::tuple{"Right", "Gems", 40.f}}) {
            SceneObject& sector = s.CreateObject(name, &wheel);
            sector.SetTag(tag);
            sector.transform().SetLocalPosition({x, 0.f, 0.f});
            sector.AddComponent<PolygonCollider2D>().points = {
                {-30.f, -10.f}, {30.f, -10.f}, {30.f, 10.f}, {-30.f, 10.f}};
        }
        // A sensor the pointer does not stop.
        SceneObject& gate = s.CreateObject("Gate");
        gate.SetTag("Gate");
        gate.transform().SetLocalPosition({640.f, 350.f, 0.f});
        auto& circle = gate.AddComponent<CircleCollider2D>();
        // The circle spans x 630 to 650, exactly the gap between the sectors, which cover 570 to
        // 630 and 650 to 710. It meets each of them at its edge, hence two entries for one gate.
        circle.radius = 10.f;
        // As a trigger it reports an entry and lets the wheel fall through. It carries no Touches,
        // so only the wheel's side of the overlap is logged.
        circle.isTrigger = true;
    });
    // Sixty frames of 1/60 s give the wheel one second to drop 78 units, from 400 to rest at 322:
    // pointer top 310, plus sector half height 10, plus 2 of skin.
    Frames(60);
    // One report per pair of colliders, pairs in registration order: the pointer's own report
    // names each sector's tag; the wheel (the sectors' body) hears once per sector.
    EXPECT_EQ(gLog, (std::vector<std::string>{"Wheel entered Gate", "Wheel entered Gate",
                                              "Pointer hit Coins", "Wheel hit Pointer",
                                              "Pointer hit Gems", "Wheel hit Pointer"}));
    // Resting on the pointer, 1 unit of polygon skin on each side.
    EXPECT_NEAR(ActiveScene().Find("Wheel")->transform().position().y, 322.f, 1.f);
}

TEST_F(Physics2DTest, ADisabledTouchAreaIgnoresAClick) {
    Collider2D* area = nullptr;
    LoadScene([&](Scene& s) {
        SceneObject& chest = s.CreateObject("Chest");
        chest.transform().SetLocalPosition({300.f, 200.f, 0.f});
        area = &chest.AddComponent<PolygonCollider2D>();
        // The pointer is held as the base type because the rows only switch and query the area;
        // the points belong to the polygon type, so setting them needs the cast. In the world the
        // triangle has corners (250, 160), (350, 160) and (300, 260).
        static_cast<PolygonCollider2D*>(area)->points = {
            {-50.f, -40.f}, {50.f, -40.f}, {0.f, 60.f}};
        chest.AddComponent<Touches>();
    });
    struct Row {
        const char* name;
        Vector2 at;
        bool enabled;
        std::vector<std::string> expected;
    };
    // The rows share one scene and run in order: the last one shows that an area switched off by
    // the row before it works again. The point (345, 250) lies inside the triangle's bounding box
    // but outside the triangle, which at that height only covers x 295 to 305.
    const Row rows[] = {
        {"inside, enabled", {300.f, 210.f}, true, {"Chest down", "Chest click"}},
        {"outside the triangle", {345.f, 250.f}, true, {}},
        {"inside, disabled", {300.f, 210.f}, false, {}},
        {"enabled again", {300.f, 210.f}, true, {"Chest down", "Chest click"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gLog.clear();
        area->SetEnabled(row.enabled);
        // An overlap needs the area to be enabled and the point to be inside. The second row is
        // enabled yet expects no lines, so the right side is false there too.
        EXPECT_EQ(area->OverlapPoint(row.at), row.enabled && !row.expected.empty());
        Tap(row.at);
        EXPECT_EQ(gLog, row.expected);
    }
}

TEST_F(Physics2DTest, OverlappingTouchAreasGiveTheTapToTheTopmostOnly) {
    Collider2D* first = nullptr;
    LoadScene([&](Scene& s) {
        for (auto [name, x] : {std::pair{"First", 300.f}, std::pair{"Second", 340.f}}) {
            SceneObject& o = s.CreateObject(name);
            o.transform().SetLocalPosition({x, 200.f, 0.f});
            Collider2D& c = o.AddComponent<BoxCollider2D>();
            // Both squares are 60 wide, so the first covers x 270 to 330 and the second 310 to
            // 370. They share 310 to 330, which is where the tap at 320 lands.
            static_cast<BoxCollider2D&>(c).size = {60.f, 60.f};
            o.AddComponent<Touches>();
            if (!first) first = &c;
        }
    });
    struct Row {
        const char* name;
        Vector2 at;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {"the overlap: the area enabled last", {320.f, 200.f}, {"Second down", "Second click"}},
        {"only the first", {280.f, 200.f}, {"First down", "First click"}},
        {"only the second", {362.f, 200.f}, {"Second down", "Second click"}},
        {"beyond the second", {380.f, 200.f}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gLog.clear();
        Tap(row.at);
        EXPECT_EQ(gLog, row.expected);
    }
    // Enabled again, the first is now the one on top.
    first->SetEnabled(false);
    // Nothing else about the two areas changes, so a different winner at the same point can only
    // come from the order of enabling, not from creation order or position.
    first->SetEnabled(true);
    gLog.clear();
    Tap({320.f, 200.f});
    EXPECT_EQ(gLog, (std::vector<std::string>{"First down", "First click"}));
}

TEST_F(Physics2DTest, TouchAreasUnderACanvasSitWhereTheirRectangleIsDrawn) {
    LoadScene([](Scene& s) {
        SceneObject& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<UiRect>().size = {1280.f, 720.f};
        canvas.AddComponent<Canvas>();
        SceneObject& panel = s.CreateObject("Panel", &canvas);
        panel.transform().SetLocalPosition({100.f, 50.f, 0.f});
        panel.transform().SetLocalScale({2.f, 2.f, 1.f});
        SceneObject& area = s.CreateObject("Area", &panel);
        area.transform().SetLocalPosition({10.f, 0.f, 0.f});     // screen (640+100+20, 360+50)
        area.AddComponent<BoxCollider2D>().size = {20.f, 20.f};  // 40 px wide by scale
        area.AddComponent<Touches>();
    });
    // The area is centred on x 760 and 40 wide, so it covers 740 to 780. The point 778 is hit only
    // if the panel's scale is applied, since an unscaled width of 20 would end at 770; 640 is the
    // canvas centre, where the area would not be if its parents' offsets count.
    for (auto [x, hit] : {std::pair{760.f, true}, std::pair{778.f, true}, std::pair{782.f, false},
                          std::pair{640.f, false}}) {
        SCOPED_TRACE(x);
        Collider2D* c = ActiveScene().Physics2D()->HitTest({x, 410.f});
        EXPECT_EQ(c != nullptr, hit);
    }
}

TEST_F(Physics2DTest, APolygonBeyondEightPointsIsReportedAndIgnored) {
    LoadScene([](Scene& s) {
        SceneObject& o = s.CreateObject("Star");
        std::vector<Vector2> nine;
        for (int i = 0; i < 9; ++i) {
            // Spreads the points evenly on a circle, 40 degrees apart. The outline is convex and
            // regular, so the count of nine is the only reason to refuse it.
            const float a = 6.2831853f * static_cast<float>(i) / 9.f;
            nine.push_back({100.f * std::cos(a), 100.f * std::sin(a)});
        }
        o.AddComponent<PolygonCollider2D>().points = nine;
    });
    Frames(2);
    EXPECT_TRUE(Logged("PolygonCollider2D on 'Star' needs 3 to 8 points, has 9; it is ignored"));
    // The origin is the middle of the shape, so an accepted polygon would be found here.
    EXPECT_EQ(ActiveScene().Physics2D()->HitTest({0.f, 0.f}), nullptr);
}

TEST_F(Physics2DTest, ASpunWheelTurnsAndCoastsToRest) {
    Rigidbody2D* wheel = nullptr;
    LoadScene([&](Scene& s) {
        SceneObject& o = s.CreateObject("Wheel");
        o.transform().SetLocalPosition({640.f, 360.f, 0.f});
        o.AddComponent<CircleCollider2D>().radius = 200.f;
        wheel = &o.AddComponent<Rigidbody2D>();
        // Without gravity nothing pulls the wheel away from its place, and angular drag is left as
        // what slows it.
        wheel->gravityScale = 0.f;
        wheel->angularDrag = 0.5f;
    });
    wheel->SetAngularVelocity(720.f);
    Frames(30);
    // Thirty frames are half a second, in which 720 degrees per second without drag would give 360
    // degrees. The bound of 100 leaves room for the drag.
    EXPECT_GT(wheel->rotation(), 100.f);
    EXPECT_NEAR(ActiveScene().Find("Wheel")->transform().rotation().Yaw(), 0.f, 1e-3f)
        << "turns about the screen's axis only";
    Frames(60 * 30);
    EXPECT_LT(std::abs(wheel->angularVelocity()), 1.f);
    EXPECT_NEAR(ActiveScene().Find("Wheel")->transform().position().x, 640.f, 1e-3f);
}

// Notes where its body comes to rest, checked before each step as a wheel's spinner does.
class RestWatch : public Component {
    PATROL_COMPONENT(RestWatch)
    float restSpeed = 6.f;  // degrees/s
    bool stopped = false;
    float stoppedAt = 0.f;  // degrees
    void OnPhysicsStep() override {
        // Expects a Rigidbody2D on the same object.
        auto* body = Owner().GetComponent<Rigidbody2D>();
        // Latches on the first step that finds the speed strictly below the limit; a speed equal
        // to it still counts as turning. Later steps leave the noted angle alone until stopped is
        // cleared from outside.
        if (stopped || std::abs(body->angularVelocity()) >= restSpeed) return;
        stopped = true;
        stoppedAt = body->rotation();
    }
};
PATROL_DEFINE_COMPONENT(RestWatch, Component) {}

// The coasting copy is the same stepping as the scene's world: a wheel spun at any speed, with
// a sensor over its rim, stops exactly where its copy said, and the copy leaves it untouched.
TEST_F(Physics2DTest, ACoastingCopyStopsWhereTheBodyStops) {
    for (float speed : {-1440.f, -1800.f, -2160.f, -1083.5f, 700.f}) {
        SCOPED_TRACE(speed);
        LoadScene([](Scene& s) {
            SceneObject& wheel = s.CreateObject("Wheel");
            wheel.transform().SetLocalPosition({640.f, 360.f, 0.f});
            auto& body = wheel.AddComponent<Rigidbody2D>();
            body.gravityScale = 0.f;
            body.angularDrag = 1.5f;
            body.mass = 5.f;
            wheel.AddComponent<RestWatch>();
            wheel.AddComponent<PolygonCollider2D>().points = {
                {0.f, 0.f}, {100.f, 0.f}, {90.f, 40.f}, {60.f, 80.f}};
            SceneObject& sensor = s.CreateObject("Sensor");
            sensor.transform().SetLocalPosition({640.f, 440.f, 0.f});
            auto& box = sensor.AddComponent<BoxCollider2D>();
            box.size = {4.f, 16.f};
            // A trigger overlaps the wheel without pushing back, so it cannot brake the spin.
            box.isTrigger = true;
        });
        Steps(2);
        SceneObject& wheel = *ActiveScene().Find("Wheel");
        auto& body = *wheel.GetComponent<Rigidbody2D>();
        const float before = body.rotation();
        // The limit of 6 has to match the default restSpeed of RestWatch, and the step length has
        // to be the one the scene runs with. If either differs, the copy ends on another step and
        // the angles no longer agree.
        const float predicted = body.CoastToRest(speed, 6.f, Clock::kFixedStep);
        EXPECT_EQ(body.rotation(), before);
        EXPECT_EQ(body.angularVelocity(), 0.f);
        body.SetAngularVelocity(speed);
        auto& watch = *wheel.GetComponent<RestWatch>();
        watch.stopped = false;  // it saw the wheel at rest before the spin
        // Goes one step at a time and gives up after 2000, so a wheel that never comes to rest
        // fails the assertion below instead of hanging the test.
        for (int i = 0; i < 2000 && !watch.stopped; ++i) Steps(1);
        ASSERT_TRUE(watch.stopped);
        // Compared for exact equality on purpose: the copy has to repeat the same float arithmetic
        // step by step, and a tolerance would hide a drift between the two.
        EXPECT_EQ(watch.stoppedAt, predicted);
        // Guards against a match that means nothing, such as a wheel that never turned in either
        // run.
        EXPECT_GT(std::abs(predicted - before), 100.f);
    }
}

// A body keeps the frame it is placed in from step to step; whatever changes above it between
// two steps (a move, a scale, a new parent, the canvas gone) is taken into its next placement.
TEST_F(Physics2DTest, ABodyFollowsWhatChangesAboveItBetweenSteps) {
    // Selects how the final place is read: as the centre of the drawn screen box, or as the world
    // position for the row that removes the canvas.
    enum class Read { Drawn, World };
    struct Row {
        const char* name;
        std::function<void(Scene&)> change;
        Read read;
        Vector2 want;  // where it is drawn (or stands in the world) afterwards
    };
    // Declared before the table because the row functions capture it by reference and call it
    // later. Rows dereference its result, so the names they ask for must exist in the scene built
    // below.
    auto find = [](Scene& s, const char* name) { return s.FindIncludingInactive(name); };
    const Row rows[] = {
        // Physics holds the body where it was; only its place in the frame is new.
        {"panel scaled",
         [&](Scene& s) {
             // The puck sits 10 units from the panel. If that offset were simply scaled it would
             // be drawn at 640 + 100 + 20 = 760; the expected 750 means the body stayed put and
             // its offset was worked out anew.
             find(s, "Panel")->transform().SetLocalScale({2.f, 2.f, 1.f});
         },
         Read::Drawn,
         {750.f, 410.f}},
        {"canvas scaled",
         [&](Scene& s) {
             find(s, "Canvas")->transform().SetLocalScale({0.5f, 0.5f, 1.f});
         },
         Read::Drawn,
         {750.f, 410.f}},
        {"canvas gone",
         [&](Scene& s) { Destroy(*find(s, "Canvas")->GetComponent<Canvas>()); },
         Read::World,
         {750.f, 410.f}},
        // A move of what it hangs from carries it along.
        {"panel moved",
         [&](Scene& s) {
             // Here the puck keeps its offset of 10 and goes along: 640 + 150 + 10 = 800.
             find(s, "Panel")->transform().SetLocalPosition({150.f, 50.f, 0.f});
         },
         Read::Drawn,
         {800.f, 410.f}},
        {"new parent",
         [&](Scene& s) { find(s, "Puck")->transform().SetParent(&find(s, "Side")->transform()); },
         Read::Drawn,
         {450.f, 360.f}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh scene, because the changes, such as the removed canvas, would
        // otherwise carry over to the next row.
        LoadScene([](Scene& s) {
            SceneObject& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<UiRect>().size = {1280.f, 720.f};
            canvas.AddComponent<Canvas>();
            SceneObject& panel = s.CreateObject("Panel", &canvas);
            panel.transform().SetLocalPosition({100.f, 50.f, 0.f});
            s.CreateObject("Side", &canvas).transform().SetLocalPosition({-200.f, 0.f, 0.f});
            SceneObject& puck = s.CreateObject("Puck", &panel);
            puck.transform().SetLocalPosition({10.f, 0.f, 0.f});  // drawn at (750, 410)
            puck.AddComponent<UiRect>().size = {20.f, 20.f};
            puck.AddComponent<BoxCollider2D>().size = {20.f, 20.f};
            puck.AddComponent<Rigidbody2D>().gravityScale = 0.f;
        });
        // Places the body under its original parents first. Without these steps the change would
        // come before the first placement, and a frame kept from earlier steps would not be put to
        // the test.
        Steps(2);
        row.change(ActiveScene());
        Steps(2);
        SceneObject& puck = *find(ActiveScene(), "Puck");
        Vector2 at;
        if (row.read == Read::Drawn) {
            const UiRect::Box box = puck.GetComponent<UiRect>()->ScreenBox();
            at = (box.min + box.max) * 0.5f;
        } else {
            at = {puck.transform().position().x, puck.transform().position().y};
        }
        EXPECT_NEAR(at.x, row.want.x, 1e-3f);
        EXPECT_NEAR(at.y, row.want.y, 1e-3f);
        // The collider must be found at the same point, so the physics shape and the drawn or
        // world position have to agree after the change.
        EXPECT_EQ(ActiveScene().Physics2D()->HitTest(row.want), puck.GetComponent<Collider2D>());
    }
}

}  // namespace
}  // namespace patrol
