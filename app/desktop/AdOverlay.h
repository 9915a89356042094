#pragma once

#include "app/desktop/UiLayer.h"
#include "platform/Math.h"

namespace patrol {

class LocalAdNetwork;

// The full-screen ads (interstitial, rewarded video) as the desktop shows them: where their
// parts sit on the 1280x720 canvas, and what the mouse and the Escape key do while one is up.
// It covers the game: a press that lands on it never reaches the UI beneath.
class AdOverlay {
public:
    struct Box {
        float x0, y0, x1, y1;  // canvas px, origin bottom-left
        constexpr bool Contains(Vector2 p) const {
            return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
        }
    };
    static constexpr Box kCard{240.f, 110.f, 1040.f, 610.f};   // the ad itself
    static constexpr Box kClose{990.f, 560.f, 1030.f, 600.f};  // the close mark on it

    // Whether a full-screen ad is up.
    static bool Covers(const LocalAdNetwork& ads);

    // A mouse button down at `p` (canvas px). True when the ad took it, so the game must not
    // see it, nor the move and release that follow.
    bool PointerDown(const LocalAdNetwork& ads, Vector2 p);
    // The release at `p`. True when the press was the ad's: a press and release both on the
    // close mark close the ad, both elsewhere on the card are a tap on the ad. A press the game
    // took before the ad came up is left to the game (false), so no control stays held.
    bool PointerUp(LocalAdNetwork& ads, Vector2 p);
    // Whether the pointer that is down belongs to the ad (its moves are not the game's).
    bool HasPointer() const { return pressed_ != Part::None; }
    // Escape: closes the ad that is up, as its close mark does. True when it did.
    static bool Escape(LocalAdNetwork& ads);

private:
    enum class Part { None, Close, Card, Backdrop };
    static Part PartAt(Vector2 p);
    Part pressed_ = Part::None;
};

// The network's ads painted over the game: banners, native and icon ads, and the full-screen
// ad that AdOverlay takes the presses for.
class AdLayer final : public UiLayer {
public:
    explicit AdLayer(const LocalAdNetwork& ads) : ads_(ads) {}
    void Paint(UiPainter& painter) override;
    // A page over the whole screen (options, controls) hides the banners and icons under it;
    // a full-screen ad still shows.
    void SetCovered(bool covered) { covered_ = covered; }

private:
    const LocalAdNetwork& ads_;
    bool covered_ = false;
};

}  // namespace patrol
