/*
 * Plays a chest-picking round. ApplyLayout ties the chests in play to this game and closes them;
 * Select hands a tapped chest to OnSlotSelected, which remembers it in mCurrentSlot and asks the
 * base class for a round. StartRound then draws the content, books price and prize with the
 * wallet, opens the chest and settles the turn. Open leaves a Collect routine running, which
 * executes the reward and reports readiness for the next round after its delays.
 */
#include "rewards/TreasureHunt.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "rewards/Coins_manager.h"
#include "rewards/MiniGame_Controller.h"
#include "rewards/MiniGamesAds.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(TreasureHunt_Slot, Component) {
    b.Field("_TimeCollectReward", &TreasureHunt_Slot::_TimeCollectReward);
    b.Field("_TimeNewRound", &TreasureHunt_Slot::_TimeNewRound);
    b.Field("mOpen", &TreasureHunt_Slot::mOpen);
    b.Op("Select", &TreasureHunt_Slot::Select);
    b.Op("ResetSlot", &TreasureHunt_Slot::ResetSlot);
}

PATROL_DEFINE_COMPONENT(TreasureHunt, MiniGame) {
    b.Field("_InitialSlots", &TreasureHunt::_InitialSlots);
    b.Field("_MaxRewardsPerGame", &TreasureHunt::_MaxRewardsPerGame);
}

namespace {
constexpr int kTreasureHuntIndex = 3;  // the mini-game whose full chests show the interstitial
}  // namespace

void TreasureHunt_Slot::Select() {
    // One disabled collider is enough to lock the chest; a chest without colliders passes.
    for (Collider2D* c : Owner().GetComponents<Collider2D>())
        if (!c->Enabled()) return;
    if (TreasureHunt* game = _Game.Get()) game->OnSlotSelected(*this);
}

namespace {
// An open chest is no choice: its button (when it has one) says so, and focus passes it by.
void Choosable(TreasureHunt_Slot& slot, bool choosable) {
    if (auto* button = slot.Owner().GetComponent<Button>()) button->interactable = choosable;
}
}  // namespace

void TreasureHunt_Slot::ResetSlot() {
    mReward = nullptr;
    mOpen = false;
    Choosable(*this, true);
    SetActive(_ClosedState, true);
    SetActive(_OpenState_Empty, false);
    SetActive(_OpenState_Full, false);
    _OnReset.Invoke();
}

void TreasureHunt_Slot::Open(MiniGame_Reward* reward, TreasureHunt& game) {
    mReward = reward;
    mOpen = true;
    Choosable(*this, false);
    SetActive(_ClosedState, false);
    SetActive(reward ? _OpenState_Empty : _OpenState_Full, false);
    SetActive(reward ? _OpenState_Full : _OpenState_Empty, true);
    // A full chest pays through the wallet just when _OnOpenFull has listeners. StartRound tests
    // the same condition before it books a prize, so the two must change together.
    if (reward && _OnOpenFull.BoundCount() > 0) {
        _OnOpenFull.Invoke();
        Log::Info("Full Reward");
        if (Coins_manager* wallet = Coins_manager::instance.value) {
            if (wallet->no == kTreasureHuntIndex) {
                Log::Error("Count " + std::to_string(wallet->no));
                ShowRewardInterstitial();
            }
            wallet->OnWinCoins();
        }
    } else if (!reward && _OnOpenEmpty.BoundCount() > 0) {
        _OnOpenEmpty.Invoke();
        Log::Info("Empty Reward");
    }
    StartRoutine(Collect(Ref<TreasureHunt>(game)));
}

// Takes a Ref because the game may be gone by the time a wait ends; it is tested again after each
// one.
Routine TreasureHunt_Slot::Collect(Ref<TreasureHunt> game) {
    if (_TimeCollectReward > 0.f) co_await Wait(_TimeCollectReward);
    if (_TimeCollectReward >= 0.f)
        if (MiniGame_Reward* reward = mReward.Get(); reward && game)
            reward->Execute(*game, &Owner());
    // This delay starts after the first has run out: with 1 and 2 seconds, the reward executes at
    // 1 s and the controller hears at 3 s. Zero means at once, negative skips the step.
    if (_TimeNewRound > 0.f) co_await Wait(_TimeNewRound);
    if (_TimeNewRound >= 0.f && game)
        if (MiniGame_Controller* controller = game->_Controller.Get())
            controller->OnReadyForNextRound();
}

void TreasureHunt::OnSlotSelected(TreasureHunt_Slot& slot) {
    // An open chest, or one out of play, is not a choice: nothing to start or charge.
    if (std::find(mSlots.begin(), mSlots.end(), &slot) == mSlots.end()) return;
    mCurrentSlot = &slot;
    TryPlayingRound();
}

void TreasureHunt::FilterRewards() {
    // With 5 rewards, a limit of 3 keeps the first three, 0 removes them all and -1 leaves them
    // alone.
    if (_MaxRewardsPerGame >= 0 && static_cast<int>(mRewards.size()) > _MaxRewardsPerGame)
        mRewards.resize(static_cast<std::size_t>(_MaxRewardsPerGame));
}

void TreasureHunt::ApplyLayout() {
    MiniGame::ApplyLayout();
    mSlots.clear();
    SceneObject* parent = _Slots.Get();
    if (!parent) return;
    std::vector<TreasureHunt_Slot*> all;
    for (Transform* child : parent->transform().Children())
        if (auto* slot = child->Owner().GetComponent<TreasureHunt_Slot>()) all.push_back(slot);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The index counts slots, not children: with _InitialSlots at 4 and six chests, 0 to 3
        // stay and the last two are deactivated and left out of mSlots.
        const bool kept = _InitialSlots < 0 || static_cast<int>(i) < _InitialSlots;
        all[i]->Owner().SetActive(kept);
        if (!kept) continue;
        all[i]->_Game = this;
        all[i]->ResetSlot();
        mSlots.emplace_back(all[i]);
    }
}

void TreasureHunt::StartRound() {
    TreasureHunt_Slot* slot = mCurrentSlot.Get();
    if (!slot) return;
    Coins_manager* wallet = Coins_manager::instance.value;
    // Leaves before the chest is taken out of mSlots, so a refused turn keeps it closed and
    // choosable.
    if (wallet && !wallet->ReadyForTurn(wallet->SpinCost())) return;
    // Also drops references to chests that no longer exist. The opened one must go, or it could be
    // chosen and charged again.
    std::erase_if(mSlots, [&](const Ref<TreasureHunt_Slot>& s) { return !s || s.Get() == slot; });
    MiniGame_Reward* reward = GetRandomReward();
    // The chest's content, and so its prize, is drawn before it is paid for: the price and the
    // prize are one commit, the payment another, whatever happens in between.
    if (wallet) {
        std::vector<PrizePart> prize;
        if (reward && slot->_OnOpenFull.BoundCount() > 0)
            prize = Coins_manager::OperationPrize("OnWinCoins");
        // Has to come before Open, which calls OnWinCoins; an empty chest books the price with no
        // prize.
        wallet->BeginTurn(wallet->SpinCost(), prize);
        if (Text* label = slot->_PrizeText.Get(); label && !prize.empty())
            label->text = std::to_string(prize.front().amount) + " COINS";
    }
    slot->Open(reward, *this);
    if (wallet) wallet->SettleTurn();
}

}  // namespace patrol
