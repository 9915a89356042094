/*
 * Exercises the coin, diamond and gem balances, which live in the settings, and the way their
 * manager is found through Instance(). The manager is a scene component, so the lookup has to
 * follow scene changes, cope with duplicates and tell a scene without a manager from having no
 * scene at all. The last test covers Manager, whose flags are not tied to a scene.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/Manager.h"
#include "core/PlayerPrefManager.h"
#include "platform/Settings.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

class PlayerPrefManagerTest : public test::EngineFixture {};

// The setters add to the stored balance: 30 - 50 gives -20, and a reward of 5 then gives -15. Debt
// is kept, not raised to zero.
TEST_F(PlayerPrefManagerTest, AddsDespiteItsNameWithoutClamping) {
    LoadScene([](Scene& s) { s.CreateObject("prefs").AddComponent<PlayerPrefManager>(); });
    Settings::SetInt("Coins", 30);
    PlayerPrefManager* p = PlayerPrefManager::Instance();
    ASSERT_NE(p, nullptr);
    p->SetGameCoins(-50);
    EXPECT_EQ(p->GetGameCoins(), -20);
    p->SetGameReward(5, 2, 7);
    EXPECT_EQ(Settings::GetInt("Coins"), -15);
    EXPECT_EQ(p->GetGameDiamonds(), 2);
    EXPECT_EQ(p->GetGameGems(), 7);
    EXPECT_TRUE(Logged("initialized PlayerPrefManager"));
}

// Sums saturate instead of overflowing: the maximum plus 100 stays at the maximum and the minimum
// minus 1 stays at the minimum. Gems reach the limit exactly, and the coin balance still goes down
// normally afterwards.
TEST_F(PlayerPrefManagerTest, BalancesAtTheIntLimitsStayThere) {
    LoadScene([](Scene& s) { s.CreateObject("prefs").AddComponent<PlayerPrefManager>(); });
    PlayerPrefManager* p = PlayerPrefManager::Instance();
    ASSERT_NE(p, nullptr);
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    Settings::SetInt("Coins", kMax);
    Settings::SetInt("Diamonds", kMin);
    Settings::SetInt("Gems", kMax - 1);
    p->SetGameReward(100, -1, 1);
    EXPECT_EQ(p->GetGameCoins(), kMax);
    EXPECT_EQ(p->GetGameDiamonds(), kMin);
    EXPECT_EQ(p->GetGameGems(), kMax);
    p->SetGameCoins(-1);
    EXPECT_EQ(p->GetGameCoins(), kMax - 1);
}

// The first manager to come up stays the instance, and a later one takes its whole object out of
// the scene with it.
TEST_F(PlayerPrefManagerTest, SecondInstanceDestroysItsOwnObject) {
    LoadScene([](Scene& s) {
        s.CreateObject("first").AddComponent<PlayerPrefManager>();
        s.CreateObject("second").AddComponent<PlayerPrefManager>();
    });
    EXPECT_NE(ActiveScene().Find("first"), nullptr);
    EXPECT_EQ(ActiveScene().Find("second"), nullptr);
    EXPECT_EQ(&PlayerPrefManager::Instance()->Owner(), ActiveScene().Find("first"));
}

TEST_F(PlayerPrefManagerTest, LookedUpAgainAfterASceneChange) {
    LoadScene([](Scene& s) { s.CreateObject("a").AddComponent<PlayerPrefManager>(); }, 0, "one");
    ASSERT_EQ(PlayerPrefManager::Instance()->Owner().Name(), "a");
    engine->Scenes().Register(
        1, "two", [](Scene& s) { s.CreateObject("b").AddComponent<PlayerPrefManager>(); });
    engine->Scenes().Register(2, "none", [](Scene&) {});
    engine->Scenes().LoadScene(1);
    Frames(1);
    // Fetched anew because the manager of scene "one" went away with its scene; a pointer kept
    // across a load must not be used.
    PlayerPrefManager* second = PlayerPrefManager::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Owner().Name(), "b");
    engine->Scenes().LoadScene(2);
    Frames(1);
    EXPECT_EQ(PlayerPrefManager::Instance(), nullptr) << "none loaded: empty, not an error";
}

TEST_F(PlayerPrefManagerTest, FailedSearchIsLoggedAndGivesADetachedInstance) {
    // No scene is loaded at all: the search cannot run.
    PlayerPrefManager* p = PlayerPrefManager::Instance();
    // With no scene loaded the result is a usable object without an owner, unlike the null given
    // when a loaded scene merely has no manager.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->OwnerOrNull(), nullptr);
    EXPECT_TRUE(Logged("no scene is loaded to search for PlayerPrefManager"));
    // Works without an owner because the balance goes straight to the settings. The lookup after
    // it must return the same detached object, not build another.
    p->SetGameGems(4);
    EXPECT_EQ(Settings::GetInt("Gems"), 4);
    EXPECT_EQ(PlayerPrefManager::Instance(), p);
}

TEST_F(PlayerPrefManagerTest, ManagerFlagsStartFalseAndLiveAcrossScenes) {
    Manager& m = Manager::Instance();
    EXPECT_FALSE(m.levelComplete || m.pause || m.gameOver || m.notShowAd);
    m.notShowAd = true;
    LoadScene([](Scene&) {});
    EXPECT_TRUE(Manager::Instance().notShowAd);
    // The address is compared too, so the flag has to survive in the same object and not in a
    // copy.
    EXPECT_EQ(&Manager::Instance(), &m);
}

}  // namespace
}  // namespace patrol
