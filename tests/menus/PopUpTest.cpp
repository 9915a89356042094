/*
 * Checks that activating the object with a PopUp shows the panel it refers to and writes its text
 * into the label, on repeated activations too.
 */
#include <gtest/gtest.h>

#include "menus/PopUp.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class PopUpTest : public test::EngineFixture {};

TEST_F(PopUpTest, EveryActivationShowsThePanelWithTheText) {
    LoadScene([](Scene& s) {
        SceneObject& panel = s.CreateObject("Panel");
        SceneObject& label = s.CreateObject("Label", &panel);
        label.AddComponent<Text>().text = "old";
        panel.SetActive(false);
        SceneObject& trigger = s.CreateObject("Trigger");
        auto& popUp = trigger.AddComponent<PopUp>();
        popUp.pop_up_panel = panel;
        popUp.pop_up_text = label.GetComponent<Text>();
        popUp.text_to_show = "Mode locked";
        // Switched off once the fields are filled in, so that the activations in the loop are the
        // ones under test.
        trigger.SetActive(false);
    });
    SceneObject& trigger = *ActiveScene().FindIncludingInactive("Trigger");
    SceneObject& panel = *ActiveScene().FindIncludingInactive("Panel");
    Text& label = *panel.FindChild("Label")->GetComponent<Text>();
    EXPECT_FALSE(panel.ActiveSelf()) << "nothing shows while the pop-up's object is inactive";

    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        // Spoils the text before each round, so the second activation can't pass on what the first
        // one wrote.
        label.text = "overwritten";
        // No frame runs before the checks, so the panel and text must change within this call.
        trigger.SetActive(true);
        EXPECT_TRUE(panel.ActiveSelf());
        EXPECT_EQ(label.text, "Mode locked");
        trigger.SetActive(false);
        EXPECT_TRUE(panel.ActiveSelf()) << "the panel stays up until something else hides it";
    }
}

}  // namespace
}  // namespace patrol
