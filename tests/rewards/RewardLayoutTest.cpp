// What every game of the reward scene shows: every control on screen, no two labels of a wheel
// over each other wherever it stops, and a try counter only where turns use tries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/UiShapes.h"
#include "tests/rewards/RewardSceneFixture.h"

namespace patrol {
namespace {

class RewardLayoutTest : public test::RewardSceneFixture {
protected:
    std::vector<SceneObject*> Active() {
        std::vector<SceneObject*> out;
        for (const auto& o : engine->Scenes().Active()->Objects())
            if (o->ActiveInHierarchy()) out.push_back(o.get());
        return out;
    }
};

constexpr int kGames = 8;

// Where a slice's label is drawn, at most: upright where its wheel's turn puts it, as wide as
// its letters (a bold capital is under two thirds of the font size) or its box, whichever is
// less; a line too wide is shrunk (to 60 % of its size, not below 14 px) and only past that
// takes two lines, its box's height.
UiRect::Box Drawn(const SceneObject& label) {
    const auto* text = label.GetComponent<Text>();
    const UiFrame frame = UiFrameOf(label);
    const Vector2 box = label.GetComponent<UiRect>()->size * std::abs(frame.scale.y);
    const float size = static_cast<float>(text->fontSize) * std::abs(frame.scale.y);
    const float letters = 0.65f * size * static_cast<float>(text->text.size());
    const float shrunk = std::max(0.6f, 14.f / size);
    Vector2 half{std::min(letters, box.x) * 0.5f, std::min(1.3f * size, box.y) * 0.5f};
    if (letters > box.x) half.y = (letters * shrunk <= box.x ? 1.3f * size * shrunk : box.y) * 0.5f;
    return {frame.centre - half, frame.centre + half};
}

TEST_F(RewardLayoutTest, EveryButtonOfEveryGameIsWhollyOnScreen) {
    for (int game = 0; game < kGames; ++game) {
        SCOPED_TRACE(game);
        Visit(game, {5000, 0, 0});
        for (SceneObject* o : Active()) {
            const auto* rect = o->GetComponent<UiRect>();
            if (!rect || !o->GetComponent<Button>()) continue;
            const UiRect::Box b = rect->ScreenBox();
            EXPECT_TRUE(b.min.x >= 0.f && b.min.y >= 0.f && b.max.x <= Canvas::kReferenceWidth &&
                        b.max.y <= Canvas::kReferenceHeight)
                << o->Name() << " spans " << b.min.x << ".." << b.max.x << " x " << b.min.y << ".."
                << b.max.y;
        }
    }
}

// The labels turn with their wheel but are drawn upright: wherever the wheel comes to rest, two
// neighbours must not be drawn over each other.
TEST_F(RewardLayoutTest, NoTwoLabelsOfAWheelMeetWhereverItStops) {
    for (int game = 0; game < kGames; ++game) {
        SCOPED_TRACE(game);
        Visit(game, {5000, 0, 0});
        // Each wheel (or reel) and the labels of its slices.
        std::map<SceneObject*, std::vector<const SceneObject*>> wheels;
        for (SceneObject* o : Active()) {
            const auto* text = o->GetComponent<Text>();
            SceneObject* slice = o->Parent();
            if (!text || text->text.empty() || !slice || !slice->GetComponent<UiSector>() ||
                !slice->Parent())
                continue;
            wheels[slice->Parent()].push_back(o);
        }
        for (auto& [wheel, labels] : wheels) {
            const Quaternion rest = wheel->transform().localRotation();
            for (int degrees = 0; degrees < 360; degrees += 3) {
                wheel->transform().SetLocalRotation(
                    Quaternion::Euler(0.f, 0.f, static_cast<float>(degrees)));
                for (std::size_t i = 0; i < labels.size(); ++i)
                    for (std::size_t j = i + 1; j < labels.size(); ++j) {
                        const UiRect::Box a = Drawn(*labels[i]), b = Drawn(*labels[j]);
                        const bool meet = a.min.x < b.max.x - 1.f && b.min.x < a.max.x - 1.f &&
                                          a.min.y < b.max.y - 1.f && b.min.y < a.max.y - 1.f;
                        EXPECT_FALSE(meet) << wheel->Name() << " at " << degrees << " degrees: \""
                                           << labels[i]->GetComponent<Text>()->text << "\" and \""
                                           << labels[j]->GetComponent<Text>()->text << "\"";
                        if (meet) return;  // one report a wheel is enough
                    }
            }
            wheel->transform().SetLocalRotation(rest);
        }
    }
}

// Only the fortune wheel and the two prize wheels spend a try on a turn; the other games would
// show a counter that never moves.
TEST_F(RewardLayoutTest, TheTriesAreShownOnlyWhereATurnUsesOne) {
    const bool counts[kGames] = {true, true, false, false, false, false, true, false};
    for (int game = 0; game < kGames; ++game) {
        SCOPED_TRACE(game);
        Visit(game, {5000, 0, 0});
        EXPECT_EQ(TextOf("TriesText"), counts[game] ? "TRIES  3" : "");
    }
    Visit(0, {5000, 0, 0});
    Press("FortuneWheel/SpinButton");
    Frames(70);  // a try is counted a second after its spin
    EXPECT_EQ(TextOf("TriesText"), "TRIES  2");
}

}  // namespace
}  // namespace patrol
