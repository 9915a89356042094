/*
 * Simulates an ad network with countdowns. Requests are logged and change the visible state at
 * once, while the answers they cause go into a queue. Advance runs the countdowns each frame and
 * then sends the due answers by name to the callback target, so no handler runs inside the call
 * that caused it. A rewarded video has to be loaded and its countdown finished before it can be
 * shown.
 */
#include "platform/AdNetwork.h"

#include <algorithm>

#include "platform/SceneObject.h"

namespace patrol {

void AdNetwork::SetCallbackTarget(SceneObject* target) {
    callbackTarget_ = target;
}

void AdNetwork::Record(std::string request) {
    requests_.Push(std::move(request));
}

namespace {
std::string ObjectName(const SceneObject* o) {
    return o ? o->Name() : std::string("none");
}
}  // namespace

LocalAdNetwork::LocalAdNetwork() : LocalAdNetwork(Config{}) {}
LocalAdNetwork::LocalAdNetwork(Config config) : config_(std::move(config)) {}

void LocalAdNetwork::Callback(float delay, std::string message) {
    pending_.push_back({delay, std::move(message)});
}

void LocalAdNetwork::Initialize(bool userConsent) {
    Record(std::string("initialize ") + (userConsent ? "true" : "false"));
    initialized = true;
    consent = userConsent;
    Callback(0.f, "onAdsInitialization");
}

void LocalAdNetwork::LoadRewardedVideo(int placement) {
    Record("loadRewardedVideo " + std::to_string(placement));
    // Loading again while a video is loading or ready keeps the existing countdown, so repeated
    // calls neither restart it nor stack up videos.
    if (!rewardedReadyIn_.count(placement))
        rewardedReadyIn_[placement] = config_.rewardedLoadSeconds;
}

bool LocalAdNetwork::IsRewardedVideoAvailable(int placement) {
    // Asking is logged too, so a caller that polls every frame pushes older entries out of the
    // kept requests.
    Record("isRewardedVideoAvailable " + std::to_string(placement));
    auto it = rewardedReadyIn_.find(placement);
    return it != rewardedReadyIn_.end() && it->second <= 0.f;
}

void LocalAdNetwork::ShowRewardedVideo(int placement) {
    Record("showRewardedVideo " + std::to_string(placement));
    auto it = rewardedReadyIn_.find(placement);
    // A refused show (not loaded, still loading, or another video playing) is logged but queues no
    // callback.
    if (it == rewardedReadyIn_.end() || it->second > 0.f || rewardedShowing) return;
    rewardedReadyIn_.erase(it);  // a watched video must be loaded again
    rewardedShowing = true;
    rewardedLeft_ = config_.rewardedPlaySeconds;
    Callback(0.f, "onRewardedVideoAdShown");
}

void LocalAdNetwork::ShowInterstitial(int placement) {
    Record("showInterstitial " + std::to_string(placement));
    interstitialShowing = true;
    // Showing another while one is up restarts the full time.
    interstitialLeft_ = config_.interstitialSeconds;
    Callback(0.f, "onInterstitialAdShown");
}

void LocalAdNetwork::ShowBanner(int placement) {
    Record("showBanner " + std::to_string(placement));
    bannerPlacement = placement;
}

void LocalAdNetwork::HideBanner() {
    Record("hideBanner");
    bannerPlacement = -1;
}

void LocalAdNetwork::ShowNativeAd(SceneObject* panel, int placement) {
    Record("showNativeAd " + ObjectName(panel) + " " + std::to_string(placement));
    nativeShowing[placement] = true;
    Callback(0.f, "onNativeAdLoaded");
}

void LocalAdNetwork::HideNativeAd(int placement) {
    Record("hideNativeAd " + std::to_string(placement));
    nativeShowing[placement] = false;
}

void LocalAdNetwork::ShowIconAd(SceneObject* icon, int placement) {
    Record("showIconAd " + ObjectName(icon) + " " + std::to_string(placement));
    icons.emplace_back(Ref<SceneObject>(icon), placement);
}

void LocalAdNetwork::DestroyIconAd(SceneObject* icon, int placement) {
    Record("destroyIconAd " + ObjectName(icon) + " " + std::to_string(placement));
    // Entries of this placement whose object is gone are dropped as well, since no later call
    // could name them by pointer.
    std::erase_if(icons, [&](const auto& entry) {
        return entry.second == placement && (entry.first.Get() == icon || !entry.first);
    });
}

void LocalAdNetwork::DismissInterstitial() {
    interstitialShowing = false;
    interstitialLeft_ = 0.f;
}

// A rewarded video shown over an interstitial is the one on top: it is closed or tapped first.
void LocalAdNetwork::CloseAd() {
    if (rewardedShowing) {
        rewardedShowing = false;
        rewardedLeft_ = 0.f;
    } else if (interstitialShowing) {
        DismissInterstitial();
    }
}

void LocalAdNetwork::ClickAd() {
    if (rewardedShowing)
        Callback(0.f, "onRewardedVideoAdClick");
    else if (interstitialShowing)
        Callback(0.f, "onInterstitialAdClicked");
}

void LocalAdNetwork::Advance(float dt) {
    // Most frames have no ad loading, showing or calling back: they pay only this test.
    if (!rewardedReadyIn_.empty() || interstitialShowing || rewardedShowing || !pending_.empty())
        Tick(dt);
}

void LocalAdNetwork::Tick(float dt) {
    // Ready entries keep falling below zero and stay available until shown. A 1 s load with 0.4 s
    // frames goes 0.6, 0.2, -0.2 and is ready after the third.
    for (auto& [placement, left] : rewardedReadyIn_) left -= dt;
    if (interstitialShowing && (interstitialLeft_ -= dt) <= 0.f) DismissInterstitial();
    if (rewardedShowing && (rewardedLeft_ -= dt) <= 0.f) {
        rewardedShowing = false;
        // Queued ahead of the delivery below, so the completion goes out in this same tick, after
        // any message queued earlier.
        Callback(0.f, "onRewardedVideoAdCompleted");
    }
    // Deliver due callbacks; a handler may trigger more (they wait for the next frame).
    std::vector<std::string> due;
    for (auto& p : pending_) {
        p.delay -= dt;
        if (p.delay <= 0.f) due.push_back(p.message);
    }
    // The queue is settled before any handler runs: a handler may call back into this class and
    // append to pending_, which would break a loop still walking it.
    std::erase_if(pending_, [](const PendingCallback& p) { return p.delay <= 0.f; });
    // The target is looked up again for each message because a handler may remove or replace it;
    // with no target the message is dropped.
    for (const auto& message : due)
        if (SceneObject* target = CallbackTarget()) target->SendMessage(message);
}

}  // namespace patrol
