/*
 * Checks that the engine's render registry lists what the active scene can draw as objects are
 * switched off and on, destroyed or replaced by another scene. Each test builds a scene with
 * LoadScene, changes it, and reads the lists again through Registry or asks Camera::Drawn for the
 * camera to use. Creation order matters for canvases and for cameras of equal depth, and must
 * survive switching an object off and on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class RenderRegistryTest : public test::EngineFixture {
protected:
    RenderRegistry& Registry() { return engine->Render(); }
    // Returns a set, so tests built on it check which renderers are listed but not their order.
    std::set<std::string> MeshNames() {
        std::set<std::string> names;
        for (MeshRenderer* m : Registry().Meshes()) names.insert(m->Owner().Name());
        return names;
    }
};

TEST_F(RenderRegistryTest, MeshesFollowActiveEnabledAndDestroyed) {
    LoadScene([](Scene& s) {
        for (const char* name : {"a", "b", "c", "d"})
            s.CreateObject(name).AddComponent<MeshRenderer>();
        SceneObject& hidden = s.CreateObject("hidden");
        hidden.AddComponent<MeshRenderer>();
        hidden.SetActive(false);
    });
    // The hidden object was switched off while the scene was being built, so its renderer must not
    // show up even at the start.
    EXPECT_EQ(MeshNames(), (std::set<std::string>{"a", "b", "c", "d"}));
    Scene& s = ActiveScene();
    s.Find("b")->SetActive(false);
    s.Find("a")->GetComponent<MeshRenderer>()->SetEnabled(false);
    s.FindIncludingInactive("hidden")->SetActive(true);
    EXPECT_EQ(MeshNames(), (std::set<std::string>{"c", "d", "hidden"}));
    Destroy(*s.Find("d"));
    // The list is read after a full frame, so this test does not require the renderer to vanish
    // during the Destroy call itself.
    Frames(1);
    EXPECT_EQ(MeshNames(), (std::set<std::string>{"c", "hidden"}));
    s.FindIncludingInactive("b")->SetActive(true);
    EXPECT_EQ(MeshNames(), (std::set<std::string>{"b", "c", "hidden"}));
}

TEST_F(RenderRegistryTest, DrawnCameraIsTheDeepestAndTheFirstCreatedOfEquals) {
    LoadScene([](Scene& s) {
        s.CreateObject("first").AddComponent<Camera>().depth = 1;
        s.CreateObject("second").AddComponent<Camera>().depth = 1;
        s.CreateObject("low").AddComponent<Camera>().depth = 0;
    });
    Scene& s = ActiveScene();
    // Depth 1 beats depth 0, and between the two at depth 1 the earlier created wins.
    EXPECT_EQ(Camera::Drawn(s)->Owner().Name(), "first");
    // Re-enabled later, it is still the first created of the two.
    s.Find("first")->SetActive(false);
    EXPECT_EQ(Camera::Drawn(s)->Owner().Name(), "second");
    s.FindIncludingInactive("first")->SetActive(true);
    EXPECT_EQ(Camera::Drawn(s)->Owner().Name(), "first");
    s.Find("first")->SetActive(false);
    s.Find("second")->SetActive(false);
    EXPECT_EQ(Camera::Drawn(s)->Owner().Name(), "low");
    s.Find("low")->SetActive(false);
    // With each camera's object inactive the answer is null, so callers have to check it.
    EXPECT_EQ(Camera::Drawn(s), nullptr);
}

TEST_F(RenderRegistryTest, CanvasesKeepCreationOrderAcrossReenabling) {
    LoadScene([](Scene& s) {
        for (const char* name : {"one", "two", "three"}) {
            SceneObject& c = s.CreateObject(name);
            c.AddComponent<UiRect>().size = {1280.f, 720.f};
            c.AddComponent<Canvas>();
        }
    });
    auto names = [&] {
        std::vector<std::string> out;
        for (Canvas* c : Registry().Canvases()) out.push_back(c->Owner().Name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"one", "two", "three"}));
    ActiveScene().Find("one")->SetActive(false);
    // Simply appending on re-enabling would give two, three, one, and the next check would fail.
    ActiveScene().FindIncludingInactive("one")->SetActive(true);
    EXPECT_EQ(names(), (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(RenderRegistryTest, SceneChangeEmptiesTheRegistry) {
    LoadScene([](Scene& s) {
        s.CreateObject("m").AddComponent<MeshRenderer>();
        s.CreateObject("cam").AddComponent<Camera>();
        s.CreateObject("sun").AddComponent<Light>();
        s.CreateObject("rain").AddComponent<RainFall>();
        s.CreateObject("shadow").AddComponent<BlobShadow>();
    });
    // Loads a second scene with nothing in it, so whatever is still listed afterwards would belong
    // to objects of the scene before.
    LoadScene([](Scene&) {}, 1, "Empty");
    EXPECT_TRUE(Registry().Meshes().empty());
    EXPECT_TRUE(Registry().Cameras().empty());
    EXPECT_TRUE(Registry().Lights().empty());
    EXPECT_TRUE(Registry().Rain().empty());
    EXPECT_TRUE(Registry().Shadows().empty());
}

}  // namespace
}  // namespace patrol
