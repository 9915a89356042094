#include <gtest/gtest.h>

#include <vector>

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class Marker : public Component {
    PATROL_COMPONENT(Marker)
};
PATROL_DEFINE_COMPONENT(Marker, Component) {}

class RefTest : public test::EngineFixture {};

// A slot freed by one object is handed to a later one; the old handle must not start reading
// the newcomer, and the newcomer's own handles must work.
TEST_F(RefTest, AStaleHandleStaysEmptyAfterItsSlotIsReused) {
    Scene& scene = LoadScene([](Scene&) {});
    SceneObject& old = scene.CreateObject("old");
    const Ref<SceneObject> stale = old;
    const std::uint32_t slot = old.HandleSlot();
    old.Destroy();
    ASSERT_FALSE(stale);
    Frames(1);

    SceneObject* reuser = nullptr;
    std::vector<SceneObject*> made;
    for (int i = 0; i < 64 && !reuser; ++i) {
        SceneObject& o = scene.CreateObject("new");
        made.push_back(&o);
        if (o.HandleSlot() == slot) reuser = &o;
    }
    ASSERT_NE(reuser, nullptr) << "the freed slot " << slot << " was never handed out again";
    const Ref<SceneObject> fresh = *reuser;
    EXPECT_FALSE(stale) << "an old handle reads the object that took over its slot";
    EXPECT_EQ(stale.Get(), nullptr);
    EXPECT_EQ(fresh.Get(), reuser);
    EXPECT_FALSE(stale == fresh);
    EXPECT_TRUE(stale == nullptr);
}

// Every way of holding a handle reads empty as soon as the destroy is asked for, while the
// memory is still there (inside a traversal nothing is freed yet).
TEST_F(RefTest, HandlesReadEmptyFromTheDestroyRequestOn) {
    const struct {
        const char* name;
        bool destroyObject;  // else only the component
    } kCases[] = {{"object destroyed", true}, {"component destroyed", false}};
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.name);
        Scene& scene = LoadScene([](Scene&) {});
        SceneObject& o = scene.CreateObject("o");
        Marker& m = o.AddComponent<Marker>();
        const Ref<Marker> typed = m;
        const Ref<Component> base = typed;
        const Ref<SceneObject> owner = o;
        scene.BeginTraversal();
        if (row.destroyObject)
            o.Destroy();
        else
            Destroy(m);
        EXPECT_FALSE(typed);
        EXPECT_FALSE(base);
        EXPECT_EQ(static_cast<bool>(owner), !row.destroyObject);
        EXPECT_FALSE(Ref<Marker>(m)) << "a handle taken after the request starts empty";
        EXPECT_FALSE(Ref<Component>(typed));
        scene.EndTraversal();
        EXPECT_FALSE(typed);
    }
}

}  // namespace
}  // namespace patrol
