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
    // Whether every balance can take the most one turn pays.
    bool RoomForATurn() const;
    // Whether a turn of `cost` may start; when not, the panel that says why is shown.
    bool ReadyForTurn(int cost);
    // The fortune wheel's price and prize, through the balance so both are stored; the
    // display shows them with the same count-up as the wallet's own changes.
    void Spend(int amount);
    void Earn(int amount);

    // ---- a paid turn: decided when it is paid for, paid exactly once ----
    // Charges `cost` and stores what the turn owes (`prize`, already drawn, with the turn's
    // id) in one commit, so a turn cut short at any moment pays on the next visit exactly what
    // it would have paid. False, with the matching panel and nothing charged, when the coins
    // do not cover it or a prize could not be held. Anything an earlier turn still owes is
    // paid first.
    bool BeginTurn(int cost, const std::vector<PrizePart>& prize);
    // Pays what the turn in flight still owes and clears it, balances and all, in one commit;
    // returns everything the turn paid (nothing when no turn is in flight).
    std::vector<PrizePart> SettleTurn();
    bool TurnInFlight() const { return turn_.inFlight; }
    const std::vector<PrizePart>& OwedPrize() const { return turn_.prize; }
    // Pays what an interrupted turn still owes, once; a stored value that is not a prize is
    // logged and kept aside, unpaid. Run when the wallet opens.
    void PayPendingPrize();
    // The prize of the two-reel game for the pair `first` / `second`, drawn now by the rules
    // compare() pays by.
    static std::vector<PrizePart> PairPrize(const std::string& first, const std::string& second);
    // A prize the wallet's operation `operation` pays, drawn now.
    static std::vector<PrizePart> OperationPrize(std::string_view operation);

    // Stores the three balances as they are now in one commit (a change of several at once,
    // such as the exchange); `what` names it in the log line of a failed write.
    void StoreBalances(std::string_view what);

    // The most coins one turn can pay: a turn starts only while the balance can take it.
    static constexpr int kMaxTurnCoins = kCoinPrizeMax;
    static constexpr int kMaxTurnJewels = 10;  // diamonds or gems
    Ref<SceneObject> Purse_Full;               // told when a balance cannot take a prize
    // Logs why and shows Purse_Full.
    void PurseFull(std::string_view why);

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;

private:
    enum class Currency { Coins, Diamonds, Gems };
    // Changes a balance and its display; stored at once unless a turn is in flight (its
    // settlement stores it with the rest).
    void Add(Currency currency, int amount);
    void Pay(const PrizePart& part);
    // Pays the first unpaid part of the turn in flight of this kind (and, for jewels, amount),
    // as the prize operation that asked for it; false when the turn owes no such part.
    bool PayOwed(PrizePart::Kind kind, int amount);
    // Whether the balances can take `prize` on top of `coinsAfterCharge` coins.
    bool CanHold(int coinsAfterCharge, const std::vector<PrizePart>& prize) const;
    // Stores the given balances, and the other writes of the same change, in one commit.
    struct Write;
    void Commit(const std::vector<Write>& writes, std::string_view what);

    struct Turn {
        bool inFlight = false;
        int id = 0;
        std::vector<PrizePart> prize;  // what it owes, drawn when it was charged
        std::vector<bool> paid;        // parts already paid by a prize operation
    };
    Turn turn_;
};

// Stores a balance at once; a write the store cannot keep is logged (play goes on with the
// balance in memory).
void StoreBalance(std::string_view key, int value);

}  // namespace patrol
