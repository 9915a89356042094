/*
 * Checks that RateUS and MoreGames pick up the Button on their own object and open their store
 * link on each click, without displacing what the scene has bound to that button. The scene's side
 * is played by MenuStub, whose calls are counted in a global that each row resets.
 */
#include <gtest/gtest.h>

#include <functional>

#include "menus/RateUS.h"
#include "platform/AdNetwork.h"
#include "platform/Application.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "tests/menus/MenuFixture.h"

namespace patrol {
namespace {

int gSceneBindingCalls = 0;

// What the scene itself binds to the same button.
class MenuStub : public Component {
    PATROL_COMPONENT(MenuStub)
    void Pressed() { ++gSceneBindingCalls; }
};
PATROL_DEFINE_COMPONENT(MenuStub, Component) {
    // Makes the method callable by name, which is how the button's binding refers to it.
    b.Op("Pressed", &MenuStub::Pressed);
}

class StoreButtonTest : public test::MenuFixture {};

TEST_F(StoreButtonTest, EachClickOpensTheFacadesLinkOnceAndSceneBindingsStillRun) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> add;
        std::function<bool(SceneObject&)> buttonFound;
        std::string link;
    };
    // A default configuration supplies the expected links, so the test relies on the engine's ad
    // network using the same defaults.
    const LocalAdNetwork::Config links;
    const Case cases[] = {
        {"RateUS", [](SceneObject& o) { o.AddComponent<RateUS>(); },
         [](SceneObject& o) {
             return o.GetComponent<RateUS>()->RateUSButton.Get() == o.GetComponent<Button>();
         },
         links.rateUsLink},
        {"MoreGames", [](SceneObject& o) { o.AddComponent<MoreGames>(); },
         [](SceneObject& o) {
             return o.GetComponent<MoreGames>()->MoreAppsButton.Get() == o.GetComponent<Button>();
         },
         links.moreAppsLink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine per row starts the list of opened links empty.
        StartEngine();
        gSceneBindingCalls = 0;
        LoadMenu(1, [&c](Scene& s) {
            SceneObject& menu = s.CreateObject("Menu");
            menu.AddComponent<MenuStub>();
            SceneObject& button = s.CreateObject("StoreButton");
            // The scene's binding is in place before the tested component is added, so it has to
            // survive that.
            button.AddComponent<Button>().AddBinding(menu, "MenuStub", "Pressed");
            c.add(button);
        });
        SceneObject& button = *ActiveScene().Find("StoreButton");
        EXPECT_TRUE(c.buttonFound(button));
        button.GetComponent<Button>()->Click();
        button.GetComponent<Button>()->Click();
        // Two clicks must give exactly two links; a handler attached twice would give four.
        EXPECT_EQ(engine->App().OpenedLinks(), (std::vector<std::string>{c.link, c.link}));
        EXPECT_EQ(gSceneBindingCalls, 2);
    }
}

// With no Button on the object, the component must still load and simply leave its reference null.
TEST_F(StoreButtonTest, WithoutAButtonNothingIsAdded) {
    LoadMenu(1, [](Scene& s) { s.CreateObject("Bare").AddComponent<RateUS>(); });
    EXPECT_EQ(ActiveScene().Find("Bare")->GetComponent<RateUS>()->RateUSButton.Get(), nullptr);
}

}  // namespace
}  // namespace patrol
