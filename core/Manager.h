#pragma once

#include <memory>

namespace patrol {

// The shared mission and menu flags: a plain object, created on first access, never stored.
class Manager {
public:
    static Manager& Instance();

    bool levelComplete = false;  // the mission is won; completion running or done
    bool pause = false;          // the mission is paused
    bool gameOver = false;       // the mission is lost (crash, water, time out)
    bool notShowAd = false;      // the next mode selection opening skips its interstitial

    // The instance if it was created already (nullptr before the first access).
    static Manager* Existing();

private:
    static std::unique_ptr<Manager>& InstanceSlot();
};

}  // namespace patrol
