#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/ProcessState.h"
#include "platform/Ref.h"
#include "rewards/PendingPrize.h"

namespace patrol {

class FortuneWheelManager;

// The reward scene's wallet: the three balances, kept in the stored settings ("Coins",
// "Diamonds", "Gems"), the choice of the visit's mini-game, the price of a spin, the prizes
// with their count-up on the balance display, and the judgement of the two-reel game. Every
// change of a balance is stored the moment it is made.
class Coins_manager : public Component {
    PATROL_COMPONENT(Coins_manager)

    static constexpr int kFirstVisitCoins = 2000;  // added to the scene's coins on the first visit
    static constexpr int kMinimumCoins = 100;      // no turn starts below this
    static constexpr int kSmallGameIndex = 4;      // the mini-game whose spin costs kSmallGameCost
    static constexpr int kSmallGameCost = 50;      // coins
    static constexpr int kCoinPrizeMin = 100;      // coins, inclusive
    static constexpr int kCoinPrizeMax = 1499;     // coins, inclusive

    // The wallet of the loaded reward scene; set when the wallet is created. Process-wide.
    static inline ProcessStatic<Coins_manager*> instance{nullptr};
    // Fixed mini-game choice; -1 = at random. Process-wide; nothing in the game changes it.
    static inline ProcessStatic<int> MiniGamesIndex{-1};

    int coins = 0;     // on the first visit the scene's value plus kFirstVisitCoins
    int diamonds = 0;  // on the first visit the scene's value
    int Gems = 0;      // on the first visit the scene's value
    Ref<patrol::FortuneWheelManager> FortuneWheelManager;  // the balance display; scene ref
    std::string string1, string2;                          // the two symbols of the two-reel turn
    std::vector<Ref<SceneObject>> Games;                   // the mini-games, inactive until chosen
    Ref<SceneObject> No_Enough_Coins;                      // the not-enough-coins panel
    int no = 0;  // index in Games of this visit's mini-game

    void TaptoSpin();
    void OnWinCoins();
    void OnWinDiamonds();
    void OnWin10Diamonds();
    void OnWinGems();
    void compare();
    void NotEnoughCoins();
    void ActiveGame();

    // What one spin of this visit's mini-game costs: kSmallGameCost for mini-game
    // kSmallGameIndex, the display's TurnCost otherwise.
    int SpinCost() const;
    // Whether the coins cover a turn: at least kMinimumCoins and the turn's real cost.
    bool CoversTurn(int cost) const;
    // The fortune wheel's price and prize, through the balance so both are stored; the
    // display shows them with the same count-up as the wallet's own changes.
    void Spend(int amount);
    void Earn(int amount);

    // A paid turn's prize, stored from the moment the turn is charged until it is paid, so an
    // interrupted turn pays on the next visit (see rewards/PendingPrize.h). Recording pays
    // anything still owed first; clearing belongs right after the payment.
    void RecordPendingPrize(const std::vector<PrizePart>& prize);
    void ClearPendingPrize();
    // Pays what an interrupted turn still owes, once; a stored value that is not a prize is
    // logged and kept aside, unpaid. Run when the wallet opens.
    void PayPendingPrize();

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    enum class Currency { Coins, Diamonds, Gems };
    void Add(Currency currency, int amount);
    void Pay(const PrizePart& part);
};

// Stores a balance at once; a write the store cannot keep is logged (play goes on with the
// balance in memory).
void StoreBalance(std::string_view key, int value);

}  // namespace patrol
