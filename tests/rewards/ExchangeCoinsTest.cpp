/*
 * Drives the exchange panel in a loaded reward scene and checks that diamonds and gems turn into
 * coins in the wallet and in the store. The first test goes through the buttons in the order a
 * player must: open, watch a video, exchange, close. The second calls the exchange directly with
 * nothing to convert.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Ui.h"
#include "rewards/ExchangeCoins.h"
#include "tests/rewards/RewardSceneFixture.h"

namespace patrol {
namespace {

class ExchangeCoinsTest : public test::RewardSceneFixture {
protected:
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
    // The first press comes while the button is locked, so the balances must not move.
    EXPECT_EQ(Held(), (Balances{1000, 3, 5})) << "locked until a video is watched";

    Seconds(1.2);
    Press("ExchangePanel/Box/WatchVideo");
    Seconds(3.2);
    EXPECT_TRUE(ExchangeButton().interactable);
    // Both results are dropped so that the checks below see only what the exchange itself logs and
    // requests.
    NewAds();
    NewLog();
    Press("ExchangePanel/Box/ExchnageCoinsButton");
    EXPECT_EQ(Held(), (Balances{1250, 0, 0}));
    EXPECT_EQ(Stored(), (Balances{1250, 0, 0}));
    EXPECT_EQ(TextOf("ExchangePanel/Box/Result"), "1250 Coins You Get After Exchanging");
    EXPECT_EQ(TextOf("CoinsText"), "1250");
    EXPECT_EQ(TextOf("DiamondsText"), "0");
    EXPECT_EQ(TextOf("GemsText"), "0");
    EXPECT_EQ(TextOf("ExchangePanel/Box/Diamonds"), "3") << "the panel keeps what it opened with";
    EXPECT_FALSE(ExchangeButton().interactable);
    EXPECT_TRUE(Has(NewLog(), "Reload RewardedVideo Exchange"));
    EXPECT_TRUE(Has(NewAds(), "loadRewardedVideo 1"));
    // Events were not read since the panel opened, so one sent by opening or by the video would
    // fail here too.
    EXPECT_EQ(NewEvents(), std::vector<std::string>{"CoinsExchange"});

    Press("ExchangePanel/Box/Close");
    EXPECT_FALSE(ExchangeCoins::IsExchangeCoins.value);
    EXPECT_TRUE(Has(NewLog(), "IsExchangeCoins   False"));
}

TEST_F(ExchangeCoinsTest, AnEmptyExchangeStillStoresReloadsAndReports) {
    Visit(0, {700, 0, 0});
    Object("ExchangePanel").SetActive(true);
    // The direct call goes round the locked button, so no video is needed.
    Object("ExchangePanel").GetComponent<ExchangeCoins>()->onExchange();
    EXPECT_EQ(Stored(), (Balances{700, 0, 0}));
    EXPECT_EQ(TextOf("ExchangePanel/Box/Result"), "700 Coins You Get After Exchanging");
    EXPECT_TRUE(Has(NewAds(), "loadRewardedVideo 0"));
    EXPECT_EQ(NewEvents(), std::vector<std::string>{"CoinsExchange"});
}

}  // namespace
}  // namespace patrol
