#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/EventList.h"
#include "platform/Ref.h"
#include "rewards/MiniGame.h"

namespace patrol {

class TreasureHunt;
class Text;

// One chest of the treasure hunt: closed, open and empty, or open with a reward inside.
class TreasureHunt_Slot : public Component {
    PATROL_COMPONENT(TreasureHunt_Slot)

    Ref<SceneObject> _ClosedState, _OpenState_Empty, _OpenState_Full;
    EventList<> _OnReset, _OnOpenEmpty, _OnOpenFull;
    float _TimeCollectReward = 0.f, _TimeNewRound = 0.f;  // s; negative = never
    Ref<MiniGame_Reward> mReward;                         // the reward inside, once open
    Ref<Text> _PrizeText;  // names the prize of a full chest when it opens; may be empty

    // The chest's button (a locked touch area takes no tap, however it comes).
    void Select();
    void Open(MiniGame_Reward* reward, TreasureHunt& game);
    void ResetSlot();
    bool IsOpen() const { return mOpen; }

    Ref<TreasureHunt> _Game;  // the game this chest belongs to; set by the scene

private:
    Routine Collect(Ref<TreasureHunt> game);
    bool mOpen = false;
};

// The treasure-hunt mini-game: each turn opens one chest, which holds a reward or nothing.
class TreasureHunt : public MiniGame {
    PATROL_COMPONENT(TreasureHunt)

    Ref<SceneObject> _Slots;      // parent of the chests
    int _InitialSlots = -1;       // chests in play (the first ones); negative = all
    int _MaxRewardsPerGame = -1;  // keep only this many rewards (the first ones); negative = all
    std::vector<Ref<TreasureHunt_Slot>> mSlots;  // chests still closed
    Ref<TreasureHunt_Slot> mCurrentSlot;         // the chest being opened

    void OnSlotSelected(TreasureHunt_Slot& slot);

    void ApplyLayout() override;
    void FilterRewards() override;
    bool CanPlayAnotherRound() const override { return !mSlots.empty(); }
    void StartRound() override;
    int NumChoices() const override { return static_cast<int>(mSlots.size()); }
};

}  // namespace patrol
