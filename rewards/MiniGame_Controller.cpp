/*
 * Runs the rounds of a mini-game: it counts free and paid rounds, decides whether a round may
 * start, and tells the scene through its events. StartGame resets the counts and sets the game up,
 * then OnReadyForNextRound announces the free rounds left or the next cost, or ends the game when
 * no round can follow. A turn request goes through ValidateRound to AllowRound, which starts the
 * round in the game. No coins are taken here; the game charges the turn when it starts.
 */
#include "rewards/MiniGame_Controller.h"

#include "platform/AdNetwork.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "rewards/Coins_manager.h"
#include "rewards/MiniGame.h"
#include "rewards/RewardedVideo.h"
#include "services/CustomAnalytics.h"

namespace patrol {

// StartGame, OnReadyForNextRound and EnableCol are also passed to Invoke as strings below, so a
// renamed operation must be changed in both places.
PATROL_DEFINE_COMPONENT(MiniGame_Controller, Component) {
    b.Field("starwheel", &MiniGame_Controller::starwheel);
    b.Field("_StartGameWhenEnabled", &MiniGame_Controller::_StartGameWhenEnabled);
    b.Field("_TimeBeforeStartRound", &MiniGame_Controller::_TimeBeforeStartRound);
    b.Field("_InitialFreeRounds", &MiniGame_Controller::_InitialFreeRounds);
    b.Field("_FreeRoundsLabelFormat", &MiniGame_Controller::_FreeRoundsLabelFormat);
    b.Field("_CostLabelFormat", &MiniGame_Controller::_CostLabelFormat);
    b.Field("_InitialRoundCost", &MiniGame_Controller::_InitialRoundCost);
    b.Field("_ExtraCostPerRound", &MiniGame_Controller::_ExtraCostPerRound);
    b.Field("mNumFreeRounds", &MiniGame_Controller::mNumFreeRounds);
    b.Field("mNumPayedRounds", &MiniGame_Controller::mNumPayedRounds);
    b.Field("mIsPlaying", &MiniGame_Controller::mIsPlaying);
    b.Op("StartGame", &MiniGame_Controller::StartGame);
    b.Op("OnReadyForNextRound", &MiniGame_Controller::OnReadyForNextRound);
    b.Op("StopGame", &MiniGame_Controller::StopGame);
    b.Op("ResetGame", &MiniGame_Controller::ResetGame);
    b.Op("ValidateRound", &MiniGame_Controller::ValidateRound);
    b.Op("AllowRound", &MiniGame_Controller::AllowRound);
    b.Op("DenyRound", &MiniGame_Controller::DenyRound);
    b.Op("DisableCol", &MiniGame_Controller::DisableCol);
    b.Op("EnableCol", &MiniGame_Controller::EnableCol);
}

// The search resumes behind the inserted number, so each placeholder is replaced once; "{0} of
// {0}" with 3 becomes "3 of 3". A format without a placeholder comes back unchanged.
std::string MiniGame_Controller::FormatLabel(const std::string& format, int value) {
    std::string out = format;
    const std::string number = std::to_string(value);
    for (auto at = out.find("{0}"); at != std::string::npos;
         at = out.find("{0}", at + number.size()))
        out.replace(at, 3, number);
    return out;
}

void MiniGame_Controller::OnEnabled() {
    if (_StartGameWhenEnabled) Invoke("StartGame", 0.f);
}

void MiniGame_Controller::StartGame() {
    mIsPlaying = true;
    mNumFreeRounds = _InitialFreeRounds;
    mNumPayedRounds = 0;
    if (MiniGame* game = _Game.Get()) game->SetupGame();
    _OnStartPlaying.Invoke();
    // A negative time announces no round from here: OnReadyForNextRound then has to be called from
    // elsewhere.
    if (_TimeBeforeStartRound > 0.f)
        Invoke("OnReadyForNextRound", _TimeBeforeStartRound);
    else if (_TimeBeforeStartRound == 0.f)
        OnReadyForNextRound();
}

void MiniGame_Controller::OnReadyForNextRound() {
    // The delayed call from StartGame can arrive after the game was stopped, and must not announce
    // a round then.
    if (!mIsPlaying) return;
    MiniGame* game = _Game.Get();
    if (game && !game->CanPlayAnotherRound()) {
        StopGame();
        return;
    }
    if (mNumFreeRounds > 0)
        _OnUpdateFreeRounds.Invoke(FormatLabel(_FreeRoundsLabelFormat, mNumFreeRounds));
    else
        _OnUpdateRoundCost.Invoke(FormatLabel(_CostLabelFormat, GetCurrentRoundCost()));
}

// The cost rises with the paid rounds already played: with an initial cost of 100 and 50 extra,
// the third paid round shows 100 + 50 * 2 = 200. This figure feeds the label, while ValidateRound
// checks the coins against the wallet's SpinCost().
int MiniGame_Controller::GetCurrentRoundCost() const {
    if (mNumFreeRounds > 0) return 0;
    return _InitialRoundCost + _ExtraCostPerRound * mNumPayedRounds;
}

void MiniGame_Controller::StopGame() {
    // The state is cleared before _OnGameOver is raised, so its listeners already find the game
    // stopped.
    mIsPlaying = false;
    mNumFreeRounds = 0;
    mNumPayedRounds = 0;
    _OnGameOver.Invoke();
}

// Stopping first means _OnGameOver is raised even when the game was already over; StartGame then
// refills the free rounds.
void MiniGame_Controller::ResetGame() {
    StopGame();
    StartGame();
    if (Engine::Get().Scenes().FindFirst<RewardedVideo>()) {
        Engine::Get().Ads().LoadRewardedVideo(RewardedVideo::RewardNo.value);
        Log::Info("Reload RewardedVideo Reset Game ");
    }
    if (RewardedVideo* video = Engine::Get().Scenes().FindFirst<RewardedVideo>())
        if (Button* button = video->FreeTurnButton.Get()) button->interactable = false;
    CustomAnalytics::logLevelStarted(std::string("Spin"), "GetFreeTurn");
}

void MiniGame_Controller::ValidateRound() {
    Coins_manager* wallet = Coins_manager::instance.value;
    // The coins must cover what the turn really costs, not only the minimum.
    if (!wallet || !wallet->ReadyForTurn(wallet->SpinCost())) return;
    if (mNumFreeRounds == 0) {
        if (SceneObject* panel = NotEnoughTry.Get()) panel->SetActive(true);
        return;
    }
    // The colliders are locked before the checks below, so a cancelled round locks them too; the
    // timer in DisableCol releases them either way.
    DisableCol();
    Log::Info("check");
    MiniGame* game = _Game.Get();
    // Only a turn that starts is charged: the game charges it when it starts, together with
    // the prize it draws, in one commit.
    if (!mIsPlaying || !game) {
        if (game) game->CancelRound();
        return;
    }
    AllowRound();
}

// The count changes before the event and the game run, so both see the rounds left after this one:
// with 3 free rounds they find 2.
void MiniGame_Controller::AllowRound() {
    if (mNumFreeRounds > 0)
        --mNumFreeRounds;
    else
        ++mNumPayedRounds;
    _OnRoundStarted.Invoke();
    if (MiniGame* game = _Game.Get()) game->StartRound();
}

void MiniGame_Controller::DenyRound() {
    if (MiniGame* game = _Game.Get()) game->CancelRound();
}

void MiniGame_Controller::DisableCol() {
    for (const auto& c : coll)
        if (Collider2D* collider = c.Get()) collider->SetEnabled(false);
    // The lock ends by time, not when the round finishes, so a longer round animation needs a
    // longer lock time.
    Invoke("EnableCol", starwheel ? kStarLockSeconds : kLockSeconds);
}

void MiniGame_Controller::EnableCol() {
    for (const auto& c : coll)
        if (Collider2D* collider = c.Get()) collider->SetEnabled(true);
}

}  // namespace patrol
