/*
 * Checks the trade of diamonds and gems for coins inside the reward scene. Visit sets the balances
 * and opens a game, presses and waits lead up to the exchange, and then wallet, store, labels,
 * log, ad calls and events are compared. Two tests switch the panel on and call onExchange
 * directly, which passes by the video lock on its button. The last test measures the buttons of
 * the scene's dialogs instead.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/Ui.h"
#include "rewards/ExchangeCoins.h"
#include "tests/rewards/RewardSceneFixture.h"

namespace patrol {
namespace {

class ExchangeCoinsTest : public test::RewardSceneFixture {
protected:
    // The lookup needs this exact spelling, so a rename in the scene must be made here too.
    Button& ExchangeButton() { return *Object("ExchnageCoinsButton").GetComponent<Button>(); }
};

TEST_F(ExchangeCoinsTest, DiamondsAndGemsBecomeCoinsAfterAWatchedVideo) {
    Visit(0, {1000, 3, 5});
    Press("OpenExchange");
    EXPECT_TRUE(ExchangeCoins::IsExchangeCoins.value);
    EXPECT_EQ(TextOf("ExchangePanel/Box/Diamonds"), "3");
    EXPECT_EQ(TextOf("ExchangePanel/Box/Crystals"), "5");
    EXPECT_TRUE(Has(NewLog(), "IsExchangeCoins Enabled  True"));

    Press("ExchangePanel/Box/ExchnageCoinsButton");
    EXPECT_EQ(Held(), (Balances{1000, 3, 5})) << "locked until a video is watched";

    // The first wait lets the video requested at the start become ready, the second lets it play
    // to its end, which unlocks the button.
    Seconds(1.2);
    Press("ExchangePanel/Box/WatchVideo");
    Seconds(3.2);
    EXPECT_TRUE(ExchangeButton().interactable);
    // Reading both logs here drops their earlier entries, so the reload checks below can only
    // match what the exchange itself wrote.
    NewAds();
    NewLog();
    Press("ExchangePanel/Box/ExchnageCoinsButton");
    EXPECT_EQ(Held(), (Balances{1250, 0, 0}));
    EXPECT_EQ(Stored(), (Balances{1250, 0, 0}));
    // What the exchange gave (it read the new balance, 1250, as if that were the gain).
    EXPECT_EQ(TextOf("ExchangePanel/Box/Result"), "250 Coins You Get After Exchanging");
    EXPECT_EQ(TextOf("CoinsText"), "1250");
    EXPECT_EQ(TextOf("DiamondsText"), "0");
    EXPECT_EQ(TextOf("GemsText"), "0");
    EXPECT_EQ(TextOf("ExchangePanel/Box/Diamonds"), "0") << "nothing is left to exchange";
    EXPECT_EQ(TextOf("ExchangePanel/Box/Crystals"), "0");
    EXPECT_FALSE(ExchangeButton().interactable);
    EXPECT_TRUE(Has(NewLog(), "Reload RewardedVideo Exchange"));
    EXPECT_TRUE(Has(NewAds(), "loadRewardedVideo 1"));
    EXPECT_EQ(NewEvents(), std::vector<std::string>{"CoinsExchange"});

    Press("ExchangePanel/Box/Close");
    EXPECT_FALSE(ExchangeCoins::IsExchangeCoins.value);
    EXPECT_TRUE(Has(NewLog(), "IsExchangeCoins   False"));
}

TEST_F(ExchangeCoinsTest, AnEmptyExchangeStillStoresReloadsAndReports) {
    Visit(0, {700, 0, 0});
    Object("ExchangePanel").SetActive(true);
    Object("ExchangePanel").GetComponent<ExchangeCoins>()->onExchange();
    EXPECT_EQ(Stored(), (Balances{700, 0, 0}));
    EXPECT_EQ(TextOf("ExchangePanel/Box/Result"), "0 Coins You Get After Exchanging");
    // The reload asks for number 0 here, but for 1 in the test above, where a video was watched
    // from the panel first.
    EXPECT_TRUE(Has(NewAds(), "loadRewardedVideo 0"));
    EXPECT_EQ(NewEvents(), std::vector<std::string>{"CoinsExchange"});
}

// Coins that could not hold the exchange keep the diamonds and gems, and the player is told.
TEST_F(ExchangeCoinsTest, AnExchangeTheCoinsCannotHoldIsNotMade) {
    // With int at 2147483647 only 100 more coins fit, so the case needs three diamonds to be worth
    // more than 100 coins together.
    const int top = std::numeric_limits<int>::max();
    Visit(0, {top - 100, 3, 0});
    Object("ExchangePanel").SetActive(true);
    Object("ExchangePanel").GetComponent<ExchangeCoins>()->onExchange();
    EXPECT_EQ(Held(), (Balances{top - 100, 3, 0}));
    EXPECT_EQ(Stored(), (Balances{top - 100, 3, 0}));
    EXPECT_TRUE(Shown("Purse_Full"));
}

// Every button of every dialog of the scene has its own space (EXCHANGE overlapped CLOSE).
TEST_F(ExchangeCoinsTest, NoTwoButtonsOfADialogOverlap) {
    Visit(0, {1000, 0, 0});
    for (const char* dialog :
         {"ExchangePanel", "FreeTurnPanel", "NotEnoughTries", "No_Enough_Coins", "Purse_Full"}) {
        SCOPED_TRACE(dialog);
        Object(dialog).SetActive(true);
        Frames(1);
        std::vector<UiRect::Box> boxes;
        // Inactive buttons are collected too and then skipped, as only buttons on screen together
        // can collide.
        for (Button* b : Object(dialog).GetComponentsInChildren<Button>(true))
            if (b->Owner().ActiveInHierarchy())
                boxes.push_back(b->Owner().GetComponent<UiRect>()->ScreenBox());
        ASSERT_GE(boxes.size(), 1u);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                // Boxes may touch: one ending at x = 100 and one starting at x = 100 count as
                // apart.
                const bool apart =
                    boxes[i].max.x <= boxes[j].min.x || boxes[j].max.x <= boxes[i].min.x ||
                    boxes[i].max.y <= boxes[j].min.y || boxes[j].max.y <= boxes[i].min.y;
                EXPECT_TRUE(apart) << "buttons " << i << " and " << j;
            }
        Object(dialog).SetActive(false);
    }
}

}  // namespace
}  // namespace patrol
