/*
 * Keeps the player's coins, diamonds and gems in memory and in the settings store, and runs the
 * paid turns that spend and win them. BeginTurn commits the price together with a prize drawn
 * beforehand; the OnWin operations or SettleTurn pay that prize into memory, and SettleTurn
 * commits the new balances and clears the debt. The shared state is turn_: while inFlight is set,
 * Add leaves storing to the settlement, otherwise it stores the change itself. The first frame
 * loads the balances before PayPendingPrize settles a turn left unpaid by an earlier run.
 */
#include "rewards/Coins_manager.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <variant>

#include "core/StoredKeys.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Settings.h"
#include "platform/Ui.h"
#include "rewards/FortuneWheelManager.h"
#include "rewards/MiniGamesAds.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(Coins_manager, Component) {
    b.Field("coins", &Coins_manager::coins);
    b.Field("diamonds", &Coins_manager::diamonds);
    b.Field("Gems", &Coins_manager::Gems);
    b.Field("string1", &Coins_manager::string1);
    b.Field("string2", &Coins_manager::string2);
    b.Field("no", &Coins_manager::no);
    b.Op("TaptoSpin", &Coins_manager::TaptoSpin);
    b.Op("OnWinCoins", &Coins_manager::OnWinCoins);
    b.Op("OnWinDiamonds", &Coins_manager::OnWinDiamonds);
    b.Op("OnWin10Diamonds", &Coins_manager::OnWin10Diamonds);
    b.Op("OnWinGems", &Coins_manager::OnWinGems);
    b.Op("compare", &Coins_manager::compare);
    b.Op("NotEnoughCoins", &Coins_manager::NotEnoughCoins);
    b.Op("ActiveGame", &Coins_manager::ActiveGame);
}

void StoreBalance(std::string_view key, int value) {
    // The balance stays in the wallet either way; the store says why it could not keep it.
    if (const WriteResult written = Settings::SetInt(key, value); !written)
        Log::Error("Coins_manager: " + std::string(key) + " = " + std::to_string(value) +
                   " is not saved: " + written.error);
}

// The type held in value decides whether Commit writes the key as an integer or as text, so a
// balance must be passed as an int.
struct Coins_manager::Write {
    std::string key;
    std::variant<int, std::string> value;
};

namespace {
void Show(const Ref<Text>& text, int value) {
    if (Text* t = text.Get()) t->text = std::to_string(value);
}

std::string ValueText(const std::variant<int, std::string>& value) {
    if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
    return "\"" + std::get<std::string>(value) + "\"";
}
}  // namespace

// A failed commit is logged and not reported to the caller, which carries on with the balances it
// holds in memory.
void Coins_manager::Commit(const std::vector<Write>& writes, std::string_view what) {
    Settings::Changes changes;
    for (const Write& w : writes) {
        if (const int* i = std::get_if<int>(&w.value))
            changes.SetInt(w.key, *i);
        else
            changes.SetString(w.key, std::get<std::string>(w.value));
    }
    // All of it or none of it reaches the file: the balances and what a turn owes never
    // disagree after a crash.
    if (const WriteResult written = Settings::Commit(changes); !written) {
        // The log lists each key with its value, so that a balance or prize which missed the store
        // can still be read there.
        std::string list;
        for (const Write& w : writes)
            list += (list.empty() ? "" : ", ") + w.key + " = " + ValueText(w.value);
        Log::Error("Coins_manager: " + std::string(what) + " (" + list +
                   ") is not saved: " + written.error);
    }
}

void Coins_manager::OnCreated() {
    instance.value = this;
}

// The pointer is cleared only if it is still this object: when a newer manager has already taken
// over, destroying the old one must not unhook it.
void Coins_manager::OnDestroyed() {
    if (instance.value == this) instance.value = nullptr;
}

void Coins_manager::OnFirstFrame() {
    const int count = static_cast<int>(Games.size());
    // An index of -1 means no game was chosen, so one is drawn. RangeInt includes both ends, hence
    // count - 1.
    no = MiniGamesIndex.value != -1 ? MiniGamesIndex.value : Random::RangeInt(0, count - 1);
    ActiveGame();
    patrol::FortuneWheelManager* display = FortuneWheelManager.Get();
    // A nonzero first-visit mark means there are stored balances to load. Otherwise the grant is
    // added to the coins the component starts with.
    if (Settings::GetInt(StoredKey::kFirstTime) != 0) {
        diamonds = Settings::GetInt(StoredKey::kDiamonds);
        coins = Settings::GetInt(StoredKey::kCoins);
        Gems = Settings::GetInt(StoredKey::kGems);
        if (display) {
            Show(display->CurrentCoinsText, coins);
            Show(display->Gems, Gems);
            Show(display->Diamonds, diamonds);
        }
    } else {
        // The grant and the mark of the visit are one commit: granted once, never lost.
        coins = AddSaturated(coins, kFirstVisitCoins);
        if (display) Show(display->CurrentCoinsText, coins);
        Commit({{StoredKey::kCoins, coins}, {StoredKey::kFirstTime, 1}}, "the first visit's grant");
    }
    // This must come after the balances are set: the settlement writes all three of them back, and
    // would otherwise overwrite the stored ones with the component's starting values.
    PayPendingPrize();
}

void Coins_manager::ActiveGame() {
    if (no < 0 || no >= static_cast<int>(Games.size())) {
        Log::Error("Coins_manager: no mini-game at index " + std::to_string(no));
        return;
    }
    if (SceneObject* game = Games[static_cast<std::size_t>(no)].Get()) game->SetActive(true);
}

// The small game has its own fixed price. Other games take theirs from the wheel display, or 300
// when there is none.
int Coins_manager::SpinCost() const {
    if (no == kSmallGameIndex) return kSmallGameCost;
    const patrol::FortuneWheelManager* display = FortuneWheelManager.Get();
    return display ? display->TurnCost : 300;
}

// Two floors apply: a turn cheaper than kMinimumCoins is still refused while the player holds
// fewer coins than that minimum.
bool Coins_manager::CoversTurn(int cost) const {
    return coins >= kMinimumCoins && coins >= cost;
}

// The largest prize is subtracted from the int maximum instead of being added to the balance, so
// the test itself cannot overflow. The price is not deducted first, which makes the coin test
// slightly strict.
bool Coins_manager::RoomForATurn() const {
    constexpr int kTop = std::numeric_limits<int>::max();
    return coins <= kTop - kMaxTurnCoins && diamonds <= kTop - kMaxTurnJewels &&
           Gems <= kTop - kMaxTurnJewels;
}

bool Coins_manager::ReadyForTurn(int cost) {
    if (!CoversTurn(cost)) {
        NotEnoughCoins();
        return false;
    }
    if (!RoomForATurn()) {
        // A prize that cannot be held would be lost: no turn until the player spends some.
        PurseFull("no turn until some are spent");
        return false;
    }
    return true;
}

void Coins_manager::TaptoSpin() {
    // Callers check first; a spin the coins cannot pay is refused rather than owed.
    if (!CoversTurn(SpinCost())) {
        NotEnoughCoins();
        return;
    }
    Spend(SpinCost());
}

void Coins_manager::Spend(int amount) {
    Add(Currency::Coins, -amount);
}

void Coins_manager::Earn(int amount) {
    Add(Currency::Coins, amount);
}

// Changes one balance by a positive or negative amount, stores it unless a turn is in flight, and
// hands the old and new values to the display, if there is one, before starting its counting
// routine.
void Coins_manager::Add(Currency currency, int amount) {
    patrol::FortuneWheelManager* d = FortuneWheelManager.Get();
    // A turn in flight stores its prizes with its settlement, in one commit.
    const bool store = !turn_.inFlight;
    auto change = [&](int& balance, const char* key) {
        const int before = balance;
        balance = AddSaturated(balance, amount);
        // The sum is redone in long long to find what was cut off. With a balance of 2147483642
        // and a win of 10, the balance stops at 2147483647, the true sum is 2147483652, and 5 is
        // logged as not added.
        if (static_cast<long long>(before) + amount != balance)
            Log::Error(std::string("Coins_manager: ") + key + " is at its limit " +
                       std::to_string(balance) + ": " +
                       std::to_string(static_cast<long long>(before) + amount - balance) +
                       " not added");
        if (store) StoreBalance(key, balance);
        return before;
    };
    switch (currency) {
        case Currency::Coins: {
            const int before = change(coins, StoredKey::kCoins);
            if (d) {
                d->PreviousCoinsAmount = before;
                d->CurrentCoinsAmount = coins;
                d->StartRoutine(d->UpdateCoinsAmount());
            }
            break;
        }
        case Currency::Diamonds: {
            const int before = change(diamonds, StoredKey::kDiamonds);
            if (d) {
                d->PreviousAmountDiamonds = before;
                d->CurrentAmountDiamonds = diamonds;
                d->StartRoutine(d->UpdateDiamondsAmount());
            }
            break;
        }
        case Currency::Gems: {
            const int before = change(Gems, StoredKey::kGems);
            if (d) {
                d->PreviousAmountGems = before;
                d->CurrentAmountGems = Gems;
                d->StartRoutine(d->UpdateGemsAmount());
            }
            break;
        }
    }
}

void Coins_manager::StoreBalances(std::string_view what) {
    Commit({{StoredKey::kCoins, coins}, {StoredKey::kDiamonds, diamonds}, {StoredKey::kGems, Gems}},
           what);
}

// The reason goes to the log only; the player just sees the panel.
void Coins_manager::PurseFull(std::string_view why) {
    Log::Error("Coins_manager: the purse is full (Coins " + std::to_string(coins) + ", Diamonds " +
               std::to_string(diamonds) + ", Gems " + std::to_string(Gems) +
               "): " + std::string(why));
    if (SceneObject* panel = Purse_Full.Get()) panel->SetActive(true);
}

// ---------------- a paid turn ----------------

bool Coins_manager::BeginTurn(int cost, const std::vector<PrizePart>& prize) {
    if (turn_.inFlight) SettleTurn();  // one turn at a time: an older one is paid, not lost
    // Checked after the older turn is settled, because its payment may have changed whether the
    // coins suffice or the purse has room.
    if (!ReadyForTurn(cost)) return false;
    patrol::FortuneWheelManager* d = FortuneWheelManager.Get();
    if (d) d->PreviousCoinsAmount = coins;
    // Taken directly and not through Spend, which would store the price on its own here and let a
    // crash separate it from the prize. ReadyForTurn has shown that coins >= cost, so the balance
    // stays at zero or above.
    coins -= cost;
    turn_ = {};
    turn_.inFlight = true;
    turn_.prize = prize;
    turn_.paid.assign(prize.size(), false);
    // A losing draw owes nothing, and says so: the store never holds an older turn's prize.
    std::vector<Write> writes{{StoredKey::kCoins, coins},
                              {StoredKey::kPendingPrize, pending_prize::Format(prize)}};
    if (!prize.empty()) {
        const Settings& store = Engine::Get().Settings();
        // The new id lies above both stored ones, so it cannot equal the paid id until this turn
        // is settled. With pending 7 and paid 7 the turn gets 8; after a crash the store reads 8
        // and 7, which marks it as unpaid.
        turn_.id = std::max(store.GetIntValue(StoredKey::kPendingTurn),
                            store.GetIntValue(StoredKey::kPaidTurn)) +
                   1;
        writes.push_back({StoredKey::kPendingTurn, turn_.id});
    }
    Commit(writes, "a turn's price and prize");
    if (d) {
        d->CurrentCoinsAmount = coins;
        d->StartRoutine(d->UpdateCoinsAmount());
    }
    return true;
}

// Pays the parts that the OnWin operations have not paid yet and returns the whole prize. With no
// turn in flight it returns an empty list, so a second call pays nothing.
std::vector<PrizePart> Coins_manager::SettleTurn() {
    if (!turn_.inFlight) return {};
    // inFlight must still be set during this loop: Add then changes memory only, and the commit
    // below writes the balances and the cleared debt together.
    for (std::size_t i = 0; i < turn_.prize.size(); ++i)
        if (!turn_.paid[i]) Pay(turn_.prize[i]);
    Turn settled = std::move(turn_);
    turn_ = {};
    // A losing turn needs no second commit, since BeginTurn already stored its price and an empty
    // prize.
    if (!settled.prize.empty())
        Commit({{StoredKey::kCoins, coins},
                {StoredKey::kDiamonds, diamonds},
                {StoredKey::kGems, Gems},
                {StoredKey::kPendingPrize, std::string()},
                {StoredKey::kPaidTurn, settled.id}},
               "a turn's payment");
    if (patrol::FortuneWheelManager* d = FortuneWheelManager.Get()) d->ShowPrize(settled.prize);
    return settled.prize;
}

// Pays the first unpaid part that matches and marks it, so repeating an operation cannot pay the
// same part twice. Returns false when nothing matches.
bool Coins_manager::PayOwed(PrizePart::Kind kind, int amount) {
    for (std::size_t i = 0; i < turn_.prize.size(); ++i) {
        const PrizePart& part = turn_.prize[i];
        if (turn_.paid[i] || part.kind != kind) continue;
        // Coins match by kind alone, because their amount was drawn at random when the turn was
        // charged. Jewels must match exactly: a prize of 1 diamond answers OnWinDiamonds but not
        // OnWin10Diamonds.
        if (kind != PrizePart::Kind::Coins && part.amount != amount) continue;
        turn_.paid[i] = true;
        Pay(part);
        return true;
    }
    return false;
}

// Coins are drawn afresh on each call, so the result has to be kept, not asked for again. An
// unknown name gives an empty prize.
std::vector<PrizePart> Coins_manager::OperationPrize(std::string_view operation) {
    if (operation == "OnWinCoins")
        return {pending_prize::Coins(Random::RangeInt(kCoinPrizeMin, kCoinPrizeMax))};
    if (operation == "OnWinDiamonds") return {pending_prize::Diamonds(1)};
    if (operation == "OnWin10Diamonds") return {pending_prize::Diamonds(10)};
    if (operation == "OnWinGems") return {pending_prize::Gems(10)};
    return {};
}

// Draws what compare pays for the same pair outside a turn, so the two must change together.
// Unequal symbols win nothing, and a pair without a case of its own wins coins, gems and a
// diamond.
std::vector<PrizePart> Coins_manager::PairPrize(const std::string& first,
                                                const std::string& second) {
    if (first != second) return {};
    if (first == "Jewels") return OperationPrize("OnWinGems");
    if (first == "Coins") return OperationPrize("OnWinCoins");
    if (first == "Gift") {
        constexpr std::array<std::string_view, 3> kGift{"OnWinCoins", "OnWinGems", "OnWinDiamonds"};
        return OperationPrize(kGift[static_cast<std::size_t>(Random::RangeInt(0, 2))]);
    }
    std::vector<PrizePart> all = OperationPrize("OnWinCoins");
    all.push_back(pending_prize::Gems(10));
    all.push_back(pending_prize::Diamonds(1));
    return all;
}

void Coins_manager::PayPendingPrize() {
    const Settings& store = Engine::Get().Settings();
    // The owed prize may be stored as an integer; it is turned into text so that Parse handles
    // both forms.
    const bool isText = store.KindOf(StoredKey::kPendingPrize) != 'i';
    const std::string value = isText ? store.GetStringValue(StoredKey::kPendingPrize)
                                     : std::to_string(store.GetIntValue(StoredKey::kPendingPrize));
    if (value.empty()) return;
    const auto parts = pending_prize::Parse(value);
    if (!parts) {
        // Kept where a person can read it, and out of the way of the next turn.
        std::string kept = store.GetStringValue(StoredKey::kPendingPrizeBroken);
        // Appended on a new line, so an earlier unreadable prize is not overwritten.
        kept += (kept.empty() ? "" : "\n") + value;
        Commit({{StoredKey::kPendingPrizeBroken, kept}, {StoredKey::kPendingPrize, std::string()}},
               "an unreadable owed prize");
        Log::Error(std::string("Coins_manager: ") + StoredKey::kPendingPrize + " \"" + value +
                   "\" is not a prize; not paid, kept in " + StoredKey::kPendingPrizeBroken);
        return;
    }
    const int id = store.GetIntValue(StoredKey::kPendingTurn);
    // Equal ids mean the payment already reached the store, so only the debt is cleared. Zero
    // stands for a turn without an id and must not count as a match, or its prize would be dropped
    // unpaid.
    if (id != 0 && id == store.GetIntValue(StoredKey::kPaidTurn)) {
        Log::Info("Coins_manager: turn " + std::to_string(id) + " is paid already: " + value);
        Commit({{StoredKey::kPendingPrize, std::string()}}, "a paid turn's clearing");
        return;
    }
    Log::Info("Coins_manager: paying an unfinished turn: " + value);
    // An older save's parts are drawn now; the payment is one commit either way.
    turn_ = {};
    turn_.inFlight = true;
    turn_.id = id;
    for (const PrizePart& part : *parts) {
        // Operations become fixed amounts and refunds become plain coins here, so the settlement
        // pays and shows definite parts.
        if (part.kind == PrizePart::Kind::Operation) {
            for (const PrizePart& drawn : OperationPrize(part.operation))
                turn_.prize.push_back(drawn);
        } else if (part.kind == PrizePart::Kind::Refund) {
            turn_.prize.push_back(pending_prize::Coins(part.amount));
        } else {
            turn_.prize.push_back(part);
        }
    }
    turn_.paid.assign(turn_.prize.size(), false);
    // A turn of an older save wrote no id: the clearing alone marks it paid.
    if (turn_.prize.empty()) turn_.prize.push_back(pending_prize::Coins(0));
    // Remembered so that the on-screen gain covers coins only; a prize of jewels alone does not
    // trigger it.
    const int before = coins;
    SettleTurn();
    // Said on screen as a spin's prize is, so the coins counting up have a reason.
    if (patrol::FortuneWheelManager* display = FortuneWheelManager.Get(); display && coins > before)
        display->ShowCoinsGain(coins - before);
}

void Coins_manager::Pay(const PrizePart& part) {
    switch (part.kind) {
        case PrizePart::Kind::Coins:
        case PrizePart::Kind::Refund:
            Add(Currency::Coins, part.amount);
            break;
        case PrizePart::Kind::Diamonds:
            Log::Info(part.amount == 10 ? "here 10 diamonds" : "here diamonds");
            Add(Currency::Diamonds, part.amount);
            break;
        case PrizePart::Kind::Gems:
            Log::Info("here gems");
            Add(Currency::Gems, part.amount);
            break;
        case PrizePart::Kind::Operation:
            // The recursion goes one level deep, because OperationPrize returns only coins,
            // diamonds or gems.
            for (const PrizePart& drawn : OperationPrize(part.operation)) Pay(drawn);
            break;
    }
}

namespace {
// Reached when the turn never drew such a part or has already paid it.
void NotOwed(const char* operation) {
    Log::Error(std::string("Coins_manager: ") + operation +
               " is not what the turn in flight owes; not paid");
}
}  // namespace

// Inside a turn the prize operations pay what the turn drew when it was charged.
void Coins_manager::OnWinCoins() {
    // Outside a turn the amount is drawn now and Add stores it at once. Inside one, the 0 given to
    // PayOwed is ignored, since coins match by kind.
    if (!turn_.inFlight)
        Add(Currency::Coins, Random::RangeInt(kCoinPrizeMin, kCoinPrizeMax));
    else if (!PayOwed(PrizePart::Kind::Coins, 0))
        NotOwed("OnWinCoins");
}

void Coins_manager::OnWinDiamonds() {
    if (!turn_.inFlight) {
        Log::Info("here diamonds");
        Add(Currency::Diamonds, 1);
    } else if (!PayOwed(PrizePart::Kind::Diamonds, 1)) {
        NotOwed("OnWinDiamonds");
    }
}

void Coins_manager::OnWin10Diamonds() {
    if (!turn_.inFlight) {
        Log::Info("here 10 diamonds");
        Add(Currency::Diamonds, 10);
    } else if (!PayOwed(PrizePart::Kind::Diamonds, 10)) {
        NotOwed("OnWin10Diamonds");
    }
}

void Coins_manager::OnWinGems() {
    if (!turn_.inFlight) {
        Log::Info("here gems");
        Add(Currency::Gems, 10);
    } else if (!PayOwed(PrizePart::Kind::Gems, 10)) {
        NotOwed("OnWinGems");
    }
}

// Ends a spin of the reels. The symbols decide the payment only when no turn is in flight;
// otherwise the prize fixed at the charge is paid, whatever the strings say.
void Coins_manager::compare() {
    patrol::FortuneWheelManager* display = FortuneWheelManager.Get();
    // Read before the increment at the end, so the ad test sees the count of earlier calls.
    // Without a display it is 0 and no ad is shown.
    const int spinCount = display ? display->SpinCount : 0;
    Log::Error("Count " + std::to_string(spinCount));
    if (string1 != string2) Log::Info("Better Luck Next Time");
    if (spinCount == 1 && no == kSmallGameIndex) {
        Log::Error("Count " + std::to_string(no));
        ShowRewardInterstitial();
    }
    if (turn_.inFlight) {
        // The reels' turn drew its pair, and the prize of that pair, when it was charged.
        SettleTurn();
    } else if (string1 == string2) {
        if (string1 == "Jewels") {
            OnWinGems();
        } else if (string1 == "Coins") {
            OnWinCoins();
        } else if (string1 == "Gift") {
            switch (Random::RangeInt(0, 2)) {
                case 0:
                    OnWinCoins();
                    break;
                case 1:
                    OnWinGems();
                    break;
                default:
                    OnWinDiamonds();
                    break;
            }
        } else {
            OnWinCoins();
            OnWinGems();
            OnWinDiamonds();
        }
    }
    if (display) ++display->SpinCount;
}

void Coins_manager::NotEnoughCoins() {
    if (SceneObject* panel = No_Enough_Coins.Get()) panel->SetActive(true);
}

}  // namespace patrol
