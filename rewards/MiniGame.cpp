/*
 * Draws rewards at random, by weight, from a mini-game's list and shows a reward while notifying
 * its listeners. SetupGame rebuilds mRewards through ApplyLayout; rounds then go through the
 * controller if there is one. GetRandomReward removes what it returns, so a reward is not drawn
 * again until the layout is applied anew or SetRewardPriority puts it back.
 */
#include "rewards/MiniGame.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "rewards/MiniGame_Controller.h"

namespace patrol {

PATROL_DEFINE_COMPONENT(MiniGame_Reward, Component) {
    b.Field("Probability", &MiniGame_Reward::Probability);
    b.Field("_AttachToCaller", &MiniGame_Reward::_AttachToCaller);
    b.Field("_EndGame", &MiniGame_Reward::_EndGame);
    b.Op("Hide", &MiniGame_Reward::Hide);
}

PATROL_DEFINE_COMPONENT(MiniGame, Component) {
    b.Field("_SetupGameWhenEnabled", &MiniGame::_SetupGameWhenEnabled);
    b.Op("SetupGame", &MiniGame::SetupGame);
    b.Op("ApplyLayout", &MiniGame::ApplyLayout);
    b.Op("FilterRewards", &MiniGame::FilterRewards);
    b.Op("TryPlayingRound", &MiniGame::TryPlayingRound);
    b.Op("StartRound", &MiniGame::StartRound);
    b.Op("CancelRound", &MiniGame::CancelRound);
}

void MiniGame_Reward::Execute(MiniGame& game, SceneObject* parent) {
    Show(parent);
    // An ending reward stops the game before its listeners are told.
    if (_EndGame)
        if (MiniGame_Controller* controller = game._Controller.Get()) controller->StopGame();
    _OnRewarded.Invoke(*this);
}

void MiniGame_Reward::Show(SceneObject* parent) {
    Owner().SetActive(true);
    if (_AttachToCaller && parent) {
        Owner().transform().SetPosition(parent->transform().position());
        Log::Info("Transformed");
    }
}

void MiniGame_Reward::Hide() {
    Owner().SetActive(false);
}

// Lists the wallet operations this reward is bound to without running them. Each part carries the
// operation's name and an amount of 0; bindings to other components or to operations that are not
// prizes are left out, so the list can be empty.
std::vector<PrizePart> MiniGame_Reward::WalletPrize() const {
    std::vector<PrizePart> parts;
    for (const Binding& b : _OnRewarded.bindings)
        if (b.target && b.component == "Coins_manager" &&
            pending_prize::IsPrizeOperation(b.operation))
            parts.push_back({PrizePart::Kind::Operation, 0, b.operation});
    return parts;
}

void MiniGame::OnEnabled() {
    if (_SetupGameWhenEnabled) Invoke("SetupGame", 0.f);
}

void MiniGame::SetupGame() {
    ApplyLayout();
    _OnStart.Invoke();
}

std::vector<MiniGame_Reward*> MiniGame::AllRewards() const {
    SceneObject* parent = _Rewards.Get();
    return parent ? parent->GetComponentsInChildren<MiniGame_Reward>(true)
                  : std::vector<MiniGame_Reward*>{};
}

void MiniGame::ApplyLayout() {
    mRewards.clear();
    for (MiniGame_Reward* r : AllRewards()) mRewards.emplace_back(r);
    FilterRewards();
    for (const auto& r : mRewards)
        if (r) r->Hide();
    // Dropped only after the hiding loop: the other way round, a reward with zero weight would
    // miss its Hide call and could stay visible.
    std::erase_if(mRewards,
                  [](const Ref<MiniGame_Reward>& r) { return !r || r->Probability <= 0.f; });
}

void MiniGame::TryPlayingRound() {
    if (MiniGame_Controller* controller = _Controller.Get())
        controller->ValidateRound();
    else
        StartRound();
}

// Each choice beyond the number of rewards counts as an empty one of weight 1. With 5 choices and
// rewards weighing 1 and 2, the total is 3 + 1 + 2 = 6. A draw of 2.5 falls to 1.5, then to -0.5,
// and picks the second reward; 4.5 still has 1.5 left after both, so the result is null, an empty
// choice.
MiniGame_Reward* MiniGame::GetRandomReward() {
    std::erase_if(mRewards, [](const Ref<MiniGame_Reward>& r) { return !r; });
    if (mRewards.empty()) return nullptr;
    const int empties = std::max(0, NumChoices() - static_cast<int>(mRewards.size()));
    float total = static_cast<float>(empties);
    for (const auto& r : mRewards) total += r->Probability;
    float x = Random::RangeFloat(0.f, total);
    for (auto it = mRewards.begin(); it != mRewards.end(); ++it) {
        MiniGame_Reward* r = it->Get();
        x -= r->Probability;
        // The weight test matters when x is exactly 0, which would otherwise pick a leading reward
        // of zero weight.
        if (r->Probability > 0.f && x <= 0.f) {
            mRewards.erase(it);
            return r;
        }
    }
    return nullptr;
}

// Looks in mRewards first, then among all the children, because a reward already drawn or dropped
// for its weight is no longer listed. A positive weight lists it again and any other removes it,
// so it stays drawable exactly while its weight is above 0. An unknown name changes nothing.
void MiniGame::SetRewardPriority(const std::string& RewardName, float Probability) {
    auto named = [&](MiniGame_Reward* r) { return r && r->Owner().Name() == RewardName; };
    MiniGame_Reward* found = nullptr;
    for (const auto& r : mRewards)
        if (named(r.Get())) found = r.Get();
    if (!found)
        for (MiniGame_Reward* r : AllRewards())
            if (named(r)) {
                found = r;
                break;
            }
    if (!found) return;
    found->Probability = Probability;
    auto listed = std::find(mRewards.begin(), mRewards.end(), found);
    if (Probability > 0.f && listed == mRewards.end()) mRewards.emplace_back(found);
    if (Probability <= 0.f && listed != mRewards.end()) mRewards.erase(listed);
}

void MiniGame::ActivateObject(SceneObject& object) {
    object.SetActive(true);
}

void MiniGame::DeactivateObject(SceneObject& object) {
    object.SetActive(false);
}

}  // namespace patrol
