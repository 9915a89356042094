#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/EventList.h"
#include "platform/Ref.h"
#include "rewards/PendingPrize.h"

namespace patrol {

class MiniGame;
class MiniGame_Controller;

// One possible reward of a mini-game, on its own object under the game's _Rewards.
class MiniGame_Reward : public Component {
    PATROL_COMPONENT(MiniGame_Reward)

    float Probability = 1.f;                  // relative weight; 0 or less takes it out of the game
    bool _AttachToCaller = true;              // when shown, move to the object that revealed it
    bool _EndGame = false;                    // collecting it ends the game
    EventList<MiniGame_Reward&> _OnRewarded;  // the prize; bound by the scene

    // Collects the reward: shows it under `parent`, ends the game if it should, raises
    // _OnRewarded.
    void Execute(MiniGame& game, SceneObject* parent);
    virtual void Show(SceneObject* parent);
    virtual void Hide();
    // What collecting it pays through the wallet: the wallet's prize operations bound to
    // _OnRewarded, in order.
    std::vector<PrizePart> WalletPrize() const;
};

// The base of the turn-based mini-games: the available rewards, the draw and the turn request.
class MiniGame : public Component {
    PATROL_COMPONENT(MiniGame)

    Ref<MiniGame_Controller> _Controller;  // may be empty: a turn then starts unchecked
    Ref<SceneObject> _Rewards;             // parent of the reward objects
    bool _SetupGameWhenEnabled = false;
    EventList<> _OnStart;                        // raised once the game is set up
    std::vector<Ref<MiniGame_Reward>> mRewards;  // the rewards still available in this game

    virtual void SetupGame();
    virtual void ApplyLayout();
    virtual void FilterRewards() {}
    virtual bool CanPlayAnotherRound() const { return true; }
    void TryPlayingRound();
    virtual void StartRound() {}
    virtual void CancelRound() {}
    // A reward drawn by probability among those left, with the choices beyond them standing
    // for empty ones; null for an empty one. A drawn reward leaves the game.
    MiniGame_Reward* GetRandomReward();
    virtual int NumChoices() const { return 0; }
    void SetRewardPriority(const std::string& RewardName, float Probability);
    // Event targets for the scene's lists.
    static void ActivateObject(SceneObject& object);
    static void DeactivateObject(SceneObject& object);

    void OnEnabled() override;

protected:
    // Every reward under _Rewards, inactive ones included.
    std::vector<MiniGame_Reward*> AllRewards() const;
};

}  // namespace patrol
