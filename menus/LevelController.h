#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/LevelProgress.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace patrol {

class Image;
class SceneObject;
class Text;
struct AsyncLoad;

// The level selection: opens the stored mode's first level when the mode becomes available,
// hides the locks of unlocked levels, shows the page of the current level, and starts the
// gameplay scene 5 s after an unlocked level is pressed, behind a time-driven loading bar.
class LevelController : public Component {
    PATROL_COMPONENT(LevelController)

    static constexpr float kFillPerSecond = 0.225f;  // bar fill per s of frame time
    static constexpr float kLoadDelaySeconds = 5.f;  // press to background load
    // The level buttons stand in pages of three (1-3, 4-6, 7-9, 10); the last may be short.
    static constexpr int kLevelsPerPage = 3;
    static constexpr int kPages =
        (LevelProgress::kLevelsPerMode + kLevelsPerPage - 1) / kLevelsPerPage;

    std::vector<Ref<SceneObject>> locks;  // lock icons; element 0 is level 1's; one per level
    Ref<SceneObject> loading;             // the loading overlay; inactive until a level starts
    Ref<SceneObject> content;             // the scrolling container of the level buttons
    Ref<Text> loadText;                   // the overlay's percentage label
    Ref<Image> inner;                     // the overlay's bar (filled image)
    bool pressed = false;                 // a level was started; further presses are ignored
    bool isOk = false;                    // the overlay runs; the fill step works only then
    std::shared_ptr<AsyncLoad> bar;       // the background load, kept but never consulted
    std::vector<Vector2> pos;             // scroll position per page (x used); kPages expected
    float filling = 0.f;                  // bar progress, 0 upwards (shown clamped to 1)
    int counter = 0;                      // page to show, 0 to kPages - 1
    int tempLevel = 0;                    // overall level number of the level just started

    void OnClick(int n);
    void LoadGamePlay();
    void GotoMenu();
    void GotoSpin();

    // The percentage label for a fill: "100%" from 1.0, else the truncated whole percent.
    static std::string PercentText(float filling);
    // The page that holds current level c: 0 for c < 4, 1 for 4-6, 2 for 7-9, 3 for 10;
    // `unchanged` above the mode's last level.
    static int PageFor(int currentLevel, int unchanged);

    void OnFirstFrame() override;
    void OnFrame() override;
};

}  // namespace patrol
