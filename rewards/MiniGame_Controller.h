#pragma once

#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/EventList.h"
#include "platform/Ref.h"

namespace patrol {

class Collider2D;
class MiniGame;

// Counts the turns of a mini-game, decides whether a requested turn may start (coins through
// the wallet, turns left) and re-arms the game after each turn.
class MiniGame_Controller : public Component {
    PATROL_COMPONENT(MiniGame_Controller)

    static constexpr float kLockSeconds = 4.5f;     // touch lock after a turn starts
    static constexpr float kStarLockSeconds = 3.f;  // the same with starwheel

    bool starwheel = false;
    Ref<MiniGame> _Game;
    bool _StartGameWhenEnabled = false;
    float _TimeBeforeStartRound = 0.f;  // s before the first turn is armed; negative = never
    EventList<> _OnStartPlaying, _OnRoundStarted, _OnGameOver;
    int _InitialFreeRounds = 0;
    std::string _FreeRoundsLabelFormat = "{0} left";
    EventList<const std::string&> _OnUpdateFreeRounds;
    std::string _CostLabelFormat = "{0} coins for another chance";
    int _InitialRoundCost = 10, _ExtraCostPerRound = 5;  // coins, shown only
    EventList<const std::string&> _OnUpdateRoundCost;
    int mNumFreeRounds = 0;
    int mNumPayedRounds = 0;
    bool mIsPlaying = false;
    std::vector<Ref<Collider2D>> coll;  // touch areas locked after a turn starts
    Ref<SceneObject> NotEnoughTry;      // shown when no turn is left

    void StartGame();
    void OnReadyForNextRound();
    void StopGame();
    void ResetGame();
    void ValidateRound();
    void AllowRound();
    void DenyRound();
    int GetCurrentRoundCost() const;
    void DisableCol();
    void EnableCol();

    void OnEnabled() override;

    // "{0}" in `format` replaced by `value`.
    static std::string FormatLabel(const std::string& format, int value);
};

}  // namespace patrol
