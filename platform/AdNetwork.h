#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/TailBuffer.h"

namespace patrol {

class SceneObject;

// The ad-mediation SDK as the game sees it. Placement indices select one of the network's
// configured placements. Callbacks arrive as named messages sent to the callback object (the
// one carrying the ad facade) on the main thread, during the frame's delayed-call step.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void Initialize(bool userConsent) = 0;
    virtual void LoadRewardedVideo(int placement) = 0;
    virtual bool IsRewardedVideoAvailable(int placement) = 0;
    virtual void ShowRewardedVideo(int placement) = 0;
    virtual void ShowInterstitial(int placement) = 0;
    virtual void ShowBanner(int placement) = 0;
    virtual void HideBanner() = 0;
    virtual void ShowNativeAd(SceneObject* panel, int placement) = 0;
    virtual void HideNativeAd(int placement) = 0;
    virtual void ShowIconAd(SceneObject* icon, int placement) = 0;
    virtual void DestroyIconAd(SceneObject* icon, int placement) = 0;
    virtual std::string RateUsLink() const = 0;
    virtual std::string MoreAppsLink() const = 0;

    // Per-frame work: delivering due callbacks.
    virtual void Advance(float /*dt*/) {}

    void SetCallbackTarget(SceneObject* target);
    SceneObject* CallbackTarget() const { return callbackTarget_.Get(); }

    static constexpr std::size_t kKeptRequests = 2000;

    // Every request made, as "<request> <args...>", since the previous call and still kept
    // (console `ads`).
    std::vector<std::string> TakeRequests() { return requests_.TakeNew(); }
    // The newest requests (at most kKeptRequests).
    const std::vector<std::string>& Requests() const { return requests_.Items(); }
    void Record(std::string request);

private:
    Ref<SceneObject> callbackTarget_;
    TailBuffer<std::string> requests_{kKeptRequests};
};

// The local network: no real ads. It keeps the visible state (banner, interstitial, native and
// icon ads, rewarded videos per placement) and plays the callbacks a real network would send,
// with a short simulated delay.
class LocalAdNetwork : public AdNetwork {
public:
    struct Config {
        std::string rateUsLink = "https://patrolhaul.example.org/rate";
        std::string moreAppsLink = "https://patrolhaul.example.org/more-games";
        float rewardedLoadSeconds = 1.f;  // until a loaded video is available
        float rewardedPlaySeconds = 3.f;  // a shown video, until it completes
        float interstitialSeconds = 2.f;  // a shown interstitial, until dismissed
    };
    LocalAdNetwork();
    explicit LocalAdNetwork(Config config);

    void Initialize(bool userConsent) override;
    void LoadRewardedVideo(int placement) override;
    bool IsRewardedVideoAvailable(int placement) override;
    void ShowRewardedVideo(int placement) override;
    void ShowInterstitial(int placement) override;
    void ShowBanner(int placement) override;
    void HideBanner() override;
    void ShowNativeAd(SceneObject* panel, int placement) override;
    void HideNativeAd(int placement) override;
    void ShowIconAd(SceneObject* icon, int placement) override;
    void DestroyIconAd(SceneObject* icon, int placement) override;
    std::string RateUsLink() const override { return config_.rateUsLink; }
    std::string MoreAppsLink() const override { return config_.moreAppsLink; }
    void Advance(float dt) override;

    // Visible state, for the front-end and tests.
    bool initialized = false;
    bool consent = false;
    int bannerPlacement = -1;  // -1 = no banner
    bool interstitialShowing = false;
    bool rewardedShowing = false;
    std::map<int, bool> nativeShowing;
    std::vector<std::pair<Ref<SceneObject>, int>> icons;
    float RewardedSecondsLeft() const { return rewardedShowing ? rewardedLeft_ : 0.f; }
    float InterstitialSecondsLeft() const { return interstitialShowing ? interstitialLeft_ : 0.f; }

    // The player's hand on a full-screen ad (the front-end's close mark and taps). Closing an
    // interstitial dismisses it exactly as when its time is up; closing a rewarded video before
    // its end gives no reward (no completion callback). Both do nothing when no such ad is up.
    void CloseAd();
    // A tap on the ad itself: the network's clicked callback for the ad that is up.
    void ClickAd();

private:
    struct PendingCallback {
        float delay;
        std::string message;
    };
    [[gnu::noinline]] void Tick(float dt);
    void Callback(float delay, std::string message);
    void DismissInterstitial();
    Config config_;
    std::map<int, float> rewardedReadyIn_;  // placement -> s until available; <= 0 ready
    std::vector<PendingCallback> pending_;
    float interstitialLeft_ = 0.f;
    float rewardedLeft_ = 0.f;
};

}  // namespace patrol
