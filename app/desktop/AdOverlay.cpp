/*
 * Routes the mouse and Escape to a full-screen ad: a press records the part it hit, and the
 * release acts only if it lands on that same part while an ad is still up.
 */
#include "app/desktop/AdOverlay.h"

#include "app/desktop/UiPainter.h"
#include "platform/AdNetwork.h"

namespace patrol {

bool AdOverlay::Covers(const LocalAdNetwork& ads) {
    return ads.interstitialShowing || ads.rewardedShowing;
}

AdOverlay::Part AdOverlay::PartAt(Vector2 p) {
    // The close mark lies inside the card, so it is tested first: (1010, 580) is in both boxes and
    // must count as Close.
    if (kClose.Contains(p)) return Part::Close;
    if (kCard.Contains(p)) return Part::Card;
    return Part::Backdrop;
}

bool AdOverlay::PointerDown(const LocalAdNetwork& ads, Vector2 p) {
    pressed_ = Covers(ads) ? PartAt(p) : Part::None;
    return pressed_ != Part::None;
}

bool AdOverlay::PointerUp(LocalAdNetwork& ads, Vector2 p) {
    const Part pressed = pressed_;
    pressed_ = Part::None;
    if (pressed == Part::None) return false;
    // An ad that closed itself meanwhile leaves nothing to close or tap.
    if (Covers(ads) && PartAt(p) == pressed) {
        if (pressed == Part::Close) ads.CloseAd();
        if (pressed == Part::Card) ads.ClickAd();
    }
    return true;
}

bool AdOverlay::Escape(LocalAdNetwork& ads) {
    if (!Covers(ads)) return false;
    ads.CloseAd();
    return true;
}

void AdLayer::Paint(UiPainter& painter) {
    painter.DrawAds(ads_, covered_);
}

}  // namespace patrol
