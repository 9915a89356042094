/*
 * A menu of slides is driven through its scrollbar, its buttons and its drag handler, and the
 * results are read from the bar, the slides and the audio source. Positions run from 0 to 1, with
 * the slide centres spread evenly over that range. Build wires the scene and returns the menu;
 * Bar, Slide and SoundsPlayed look objects up by the names Build gave them. Effects of a button or
 * drag call are checked straight after it, while gliding, scaling and hiding need frames to run
 * first.
 */
#include <gtest/gtest.h>

#include "menus/SliderMenu.h"
#include "platform/Audio.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class SliderMenuTest : public test::EngineFixture {
protected:
    // `slides` slides under one container, a scrollbar, a click sound and an audio source.
    SliderMenu& Build(int slides, bool desktop = false) {
        Scene& s = LoadScene([slides, desktop](Scene& scene) {
            SceneObject& canvas = scene.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            SceneObject& bar = scene.CreateObject("Bar", &canvas);
            auto& scrollbar = bar.AddComponent<Scrollbar>();
            SceneObject& content = scene.CreateObject("Content", &canvas);
            SceneObject& menuObject = scene.CreateObject("Menu");
            menuObject.AddComponent<AudioSource>();
            auto& menu = menuObject.AddComponent<SliderMenu>();
            menu.HorizontalScrollBar = scrollbar;
            menu.Enable_Show_ScrollBar = true;
            menu.DesktopPlatform = desktop;
            menu.Element_Width = 300.f;
            menu.Element_Height = 180.f;
            menu.Element_Scale = 1.5f;
            menu.Transition_In = 0.5f;
            menu.Transition_Out = 0.5f;
            // An empty clip is enough, because the tests count the sounds played and do not look
            // at their content.
            menu.buttonSound = std::make_shared<AudioClip>();
            for (int i = 0; i < slides; ++i) {
                // The number in the name matches the slide's place in LevelThumbnails, so Slide(i)
                // and the menu's index i mean the same object.
                SceneObject& slide = scene.CreateObject("Slide" + std::to_string(i), &content);
                slide.AddComponent<UiRect>();
                menu.LevelThumbnails.push_back(slide);
            }
        });
        return *s.FindFirst<SliderMenu>();
    }
    Scrollbar& Bar() {
        // The show-flag test reads the bar after its object has been switched off, so the lookup
        // has to reach inactive objects too.
        return *ActiveScene().FindIncludingInactive("Bar")->GetComponent<Scrollbar>();
    }
    SceneObject& Slide(int i) { return *ActiveScene().Find("Slide" + std::to_string(i)); }
    // The count grows over the life of the scene, so a test compares it with a count taken before
    // the action.
    std::size_t SoundsPlayed() {
        return ActiveScene().Find("Menu")->GetComponent<AudioSource>()->OneShots().size();
    }
};

TEST_F(SliderMenuTest, FirstFrameSizesTheSlidesAndComputesTheStep) {
    SliderMenu& menu = Build(5);
    // Five slides leave four gaps between 0 and 1, so one step is 1 / 4 = 0.25.
    EXPECT_FLOAT_EQ(menu.ScrollSteps, 0.25f);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Slide(i).GetComponent<UiRect>()->size, (Vector2{300.f, 180.f}));
    }
}

TEST_F(SliderMenuTest, EachPositionBelongsToExactlyOneSlide) {
    struct Case {
        int slides;
        float position;
        int owner;
    };
    // The borders lie halfway between centres, and a position exactly on one belongs to the lower
    // slide. With five slides the centres are 0, 0.25, 0.5 and so on, so 0.125 is still slide 0
    // and 0.1251 is slide 1. With two slides the only border is 0.5.
    const Case cases[] = {
        {5, 0.f, 0},    {5, 0.125f, 0}, {5, 0.1251f, 1}, {5, 0.375f, 1},  {5, 0.6f, 2},
        {5, 0.625f, 2}, {5, 0.626f, 3}, {5, 0.875f, 3},  {5, 0.8751f, 4}, {5, 1.f, 4},
        {2, 0.f, 0},    {2, 0.5f, 0},   {2, 0.5001f, 1}, {2, 1.f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slides) + " slides at " + std::to_string(c.position));
        StartEngine();
        SliderMenu& menu = Build(c.slides);
        EXPECT_EQ(menu.OwnerOf(c.position), c.owner);
        // OwnerOf gives one index even if the ranges overlapped or left a gap, so every slide is
        // asked in turn and exactly one must claim the position.
        int owners = 0;
        for (int j = 0; j < c.slides; ++j)
            owners += SliderMenu::Owns(j, c.position, menu.ScrollSteps);
        EXPECT_EQ(owners, 1);
    }
}

TEST_F(SliderMenuTest, ReleasedScrollbarGlidesToTheNearestSlideCentre) {
    SliderMenu& menu = Build(5);
    // 0.6 lies between the centres 0.5 and 0.75 and below their border at 0.625, so the bar has to
    // settle at 0.5. The first frame covers 0.01 of the 0.1 to go.
    Bar().value = 0.6f;
    menu.k = 0.6f;
    Frames(1);
    EXPECT_NEAR(Bar().value, 0.59f, 1e-5f);
    EXPECT_NEAR(menu.k, 0.59f, 1e-5f);
    Frames(200);
    EXPECT_NEAR(Bar().value, 0.5f, 1e-4f);
    EXPECT_NEAR(menu.k, 0.5f, 1e-4f);
}

TEST_F(SliderMenuTest, AHeldFingerOrTheDesktopKeepsTheScrollbarButTheTargetStillSnaps) {
    struct Case {
        const char* name;
        bool desktop;
        bool fingerDown;
    };
    const Case cases[] = {{"finger on the screen", false, true}, {"desktop", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine();
        SliderMenu& menu = Build(5, c.desktop);
        // No matching Up is queued, so the finger stays down for all the frames below.
        if (c.fingerDown) engine->Ui().QueuePointer(UiSystem::PointerAction::Down, {5.f, 5.f});
        Bar().value = 0.6f;
        menu.k = 0.6f;
        Frames(10);
        EXPECT_FLOAT_EQ(Bar().value, 0.6f);
        // The bar must keep 0.6 exactly, while k has to cover at least 0.04 of the way to the
        // centre at 0.5 within ten frames.
        EXPECT_LT(menu.k, 0.56f);
    }
}

TEST_F(SliderMenuTest, NextAndPreviousMoveTheTargetOneSlideClampedAndAlwaysClick) {
    struct Case {
        float start;
        bool next;
        float target;
    };
    // A step is 0.25 with five slides. The rows that start at 1 going forward and at 0 going back
    // stay where they are, yet they still have to set the flag and play the sound.
    const Case cases[] = {{0.f, true, 0.25f},
                          {0.5f, true, 0.75f},
                          {1.f, true, 1.f},
                          {0.5f, false, 0.25f},
                          {0.f, false, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + (c.next ? " next" : " previous"));
        StartEngine();
        SliderMenu& menu = Build(5);
        menu.k = c.start;
        // Clearing the flag and counting the sounds first makes the checks below depend on this
        // one press.
        menu.ButtonClicked = false;
        const std::size_t before = SoundsPlayed();
        if (c.next)
            menu.NextButton();
        else
            menu.PreviousButton();
        EXPECT_FLOAT_EQ(menu.k, c.target);
        EXPECT_TRUE(menu.ButtonClicked);
        EXPECT_EQ(SoundsPlayed(), before + 1);
    }
}

TEST_F(SliderMenuTest, NextGlidesTheBarOverAndTheCentredSlideGrowsOnTop) {
    SliderMenu& menu = Build(5);
    Frames(1);
    menu.NextButton();
    Frames(1);
    // After a single frame the bar must be strictly between the two centres, which rules out both
    // a jump and a late start.
    EXPECT_GT(Bar().value, 0.f);
    EXPECT_LT(Bar().value, 0.25f);
    Frames(300);
    EXPECT_NEAR(Bar().value, 0.25f, 1e-3f);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Vector3 scale = Slide(i).transform().localScale();
        // Slide 1 has its centre at 0.25, where the bar now rests, so it alone takes
        // Element_Scale; the others stay at 1.
        const float expected = i == 1 ? 1.5f : 1.f;
        EXPECT_NEAR(scale.x, expected, 1e-4f);
        EXPECT_NEAR(scale.y, expected, 1e-4f);
        EXPECT_EQ(scale.z, 0.f) << "slides are flat";
    }
    const auto& siblings = Slide(0).transform().Parent()->Children();
    EXPECT_EQ(&siblings.back()->Owner(), &Slide(1)) << "the centred slide is drawn last";
}

TEST_F(SliderMenuTest, DragHandsTheTargetToTheScrollbar) {
    SliderMenu& menu = Build(5);
    // The press leaves ButtonClicked set, which gives the drag something to clear.
    menu.NextButton();
    // 0.8 is no slide centre, so finding it unchanged in k shows that ContentDrag copies the bar's
    // value without snapping it.
    Bar().value = 0.8f;
    menu.ContentDrag();
    EXPECT_FALSE(menu.ButtonClicked);
    EXPECT_FLOAT_EQ(menu.k, 0.8f);
}

TEST_F(SliderMenuTest, ScrollbarObjectFollowsTheShowFlag) {
    SliderMenu& menu = Build(3);
    EXPECT_TRUE(Bar().Owner().ActiveSelf());
    menu.Enable_Show_ScrollBar = false;
    // The flag is a plain field, so the bar's object changes only once the menu has had a frame to
    // read it.
    Frames(1);
    EXPECT_FALSE(Bar().Owner().ActiveSelf());
}

TEST_F(SliderMenuTest, ASingleSlideIsReportedAndNeverCorruptsThePosition) {
    SliderMenu& menu = Build(1);
    EXPECT_TRUE(Logged("SliderMenu on Menu needs at least two slides"));
    Bar().value = 0.3f;
    // With one slide there is no gap to divide the range by, and 1 / (slides - 1) would be a
    // division by zero. A NaN persists through later arithmetic, so a button press and five frames
    // give it time to show.
    menu.NextButton();
    Frames(5);
    EXPECT_FALSE(std::isnan(Bar().value));
    EXPECT_FALSE(std::isnan(menu.k));
}

}  // namespace
}  // namespace patrol
