#include <algorithm>
#include <array>
#include <string>

#include "menus/LevelController.h"
#include "menus/LevelPageIndicator.h"
#include "menus/RunStars.h"
#include "menus/SelectionFeedback.h"
#include "scenes/SceneCatalogue.h"
#include "scenes/SceneHelpers.h"
#include "scenes/UiBuilder.h"
#include "services/AdPlacements.h"
#include "services/PrivacyTextGetter.h"

namespace patrol {

namespace {

constexpr int kLevels = LevelProgress::kLevelsPerMode;
constexpr int kLevelsPerPage = LevelController::kLevelsPerPage;
constexpr float kPageWidth = Canvas::kReferenceWidth;

// Scroll position of the level strip for each page: page p sits p screens to the right.
constexpr auto kPagePositions = [] {
    std::array<Vector2, LevelController::kPages> positions{};
    for (std::size_t p = 0; p < positions.size(); ++p)
        positions[p] = {0.f - static_cast<float>(p) * kPageWidth, 0.f};  // page 0 at +0
    return positions;
}();
// x of a level button within its page, by its place on the page.
constexpr std::array<float, kLevelsPerPage> kSlotX = {-360.f, 0.f, 360.f};
constexpr float kLevelY = 10.f;
constexpr Vector2 kLevelSize{240.f, 240.f};
constexpr Vector2 kLockPosition{70.f, 70.f};  // the lock icon, top right of its button
constexpr Vector2 kLockSize{80.f, 80.f};

constexpr Vector2 kTitlePosition{0.f, 280.f};
constexpr Vector2 kMessagePosition{0.f, -200.f};  // what opens a locked mode or level
constexpr Vector2 kWonPosition{-70.f, -80.f};     // the mark of a won level, bottom left
constexpr Vector2 kWonSize{80.f, 36.f};
constexpr Color kWonColor{0.15f, 0.6f, 0.25f, 0.95f};
constexpr Vector2 kStarsPosition{0.f, -40.f};  // a won level's stars, under its number
constexpr Vector2 kStarsSize{220.f, 44.f};
constexpr Vector2 kWatchOffset{0.f, -150.f};  // "Watch best", under its level's button
constexpr Vector2 kWatchSize{200.f, 52.f};
constexpr Vector2 kPreviousPagePosition{-580.f, kLevelY};
constexpr Vector2 kNextPagePosition{580.f, kLevelY};
constexpr Vector2 kPageIndicatorPosition{0.f, 215.f};  // under the title, over the levels
constexpr Vector2 kPageIndicatorSize{300.f, 40.f};
constexpr int kPageIndicatorFontSize = 24;
constexpr Vector2 kArrowSize{90.f, 120.f};

// The loading texts and bar sit below the title of the splash picture behind them.
constexpr Vector2 kLoadingTitlePosition{0.f, -150.f};
constexpr Vector2 kBarPosition{0.f, -205.f};
constexpr Vector2 kBarSize{720.f, 36.f};
constexpr Vector2 kPercentPosition{0.f, -260.f};

constexpr Color kBackdrop{0.16f, 0.14f, 0.32f, 1.f};  // indigo, apart from the mode selection
constexpr Color kLevelColor{0.13f, 0.35f, 0.75f, 1.f};
constexpr Color kLockColor{0.09f, 0.10f, 0.16f, 0.85f};  // a dark tag over the button
constexpr Color kLoadingBackdrop{0.02f, 0.04f, 0.1f, 1.f};
constexpr Color kBarBack{0.2f, 0.2f, 0.2f, 1.f};
constexpr Color kBarFill{0.95f, 0.75f, 0.1f, 1.f};

// Turns the strip by one page; the controller's page counter keeps track of where it is.
void TurnPage(LevelController& levels, int step) {
    levels.counter = std::clamp(levels.counter + step, 0, static_cast<int>(levels.pos.size()) - 1);
    if (levels.content)
        levels.content->transform().SetLocalPosition(
            {levels.pos[static_cast<std::size_t>(levels.counter)].x, 0.f, 0.f});
}

}  // namespace

void BuildLevelSelectionScene(Scene& scene) {
    AddServiceObjects(scene);
    AddScreenMusic(scene, 220.f);
    // Interstitial and banner on every opening, once the facade has initialised.
    SceneObject& screenAds = scene.CreateObject("SelectionSceneAds");
    screenAds.AddComponent<SelectionSceneAds>();
    screenAds.SetActive(false);  // after the facade's initialisation, which hides the banner
    scene.CreateObject("ShowScreenAds").AddComponent<ActivateOnFirstFrame>().targets = {screenAds};

    SceneObject& canvas = ui::Canvas(scene, "Canvas");
    ui::Panel(scene, canvas, "Background", {}, {Canvas::kReferenceWidth, Canvas::kReferenceHeight},
              kBackdrop)
        .GetComponent<Image>()
        ->raycastTarget = false;
    SceneObject& title =
        ui::Label(scene, canvas, "Title", "SELECT LEVEL", kTitlePosition, {800.f, 80.f}, 48);

    SceneObject& controller = scene.CreateObject("LevelController");
    auto& levels = controller.AddComponent<LevelController>();
    auto& feedback = scene.CreateObject("LevelScreenFeedback").AddComponent<LevelScreenFeedback>();
    feedback.title = title.GetComponent<Text>();
    feedback.message =
        ui::Label(scene, canvas, "LockMessage", "", kMessagePosition, {900.f, 50.f}, 28)
            .GetComponent<Text>();
    Ref<LevelScreenFeedback> feedbackRef(feedback);
    levels.pos.assign(kPagePositions.begin(), kPagePositions.end());

    SceneObject& content = ui::Group(scene, canvas, "Content");
    levels.content = content;
    auto& runs = controller.AddComponent<LevelStars>();
    for (int n = 1; n <= kLevels; ++n) {
        const int page = (n - 1) / kLevelsPerPage;
        const float x = static_cast<float>(page) * kPageWidth +
                        kSlotX[static_cast<std::size_t>((n - 1) % kLevelsPerPage)];
        SceneObject& button =
            ui::ButtonObject(scene, content, "Level" + std::to_string(n), std::to_string(n),
                             {x, kLevelY}, kLevelSize, kLevelColor);
        ui::Bind(button, levels, "OnClick", n);
        button.GetComponent<Button>()->listeners.push_back([feedbackRef, n] {
            if (feedbackRef) feedbackRef->Pressed(n);
        });
        SceneObject& won =
            ui::Panel(scene, button, "Won" + std::to_string(n), kWonPosition, kWonSize, kWonColor);
        won.GetComponent<Image>()->raycastTarget = false;
        ui::Label(scene, won, "WonText", "WON", {}, kWonSize, 18);
        won.SetActive(false);
        feedback.wonMarks.push_back(won);
        SceneObject& lock = ui::Picture(scene, button, "Lock" + std::to_string(n), "lock",
                                        kLockPosition, kLockSize, kLockColor);
        ui::Label(scene, lock, "LockText", "LOCKED", {}, kLockSize, 16);
        levels.locks.push_back(lock);
        SceneObject& stars = ui::Label(scene, button, "Stars" + std::to_string(n), "",
                                       kStarsPosition, kStarsSize, 34);
        runs.stars.emplace_back(*stars.GetComponent<Text>());
        SceneObject& watch =
            ui::ButtonObject(scene, content, "WatchBest" + std::to_string(n), "Watch best",
                             {x + kWatchOffset.x, kLevelY + kWatchOffset.y}, kWatchSize);
        ui::Bind(watch, runs, "WatchBest", n);
        watch.SetActive(false);
        runs.watch.emplace_back(watch);
    }

    SceneObject& previous =
        ui::ButtonObject(scene, canvas, "PreviousPage", "<", kPreviousPagePosition, kArrowSize);
    SceneObject& next =
        ui::ButtonObject(scene, canvas, "NextPage", ">", kNextPagePosition, kArrowSize);
    Ref<LevelController> levelsRef(levels);
    previous.GetComponent<Button>()->listeners.push_back([levelsRef] {
        if (levelsRef) TurnPage(*levelsRef, -1);
    });
    next.GetComponent<Button>()->listeners.push_back([levelsRef] {
        if (levelsRef) TurnPage(*levelsRef, 1);
    });
    auto& pages = ui::Label(scene, canvas, "PageIndicator", "", kPageIndicatorPosition,
                            kPageIndicatorSize, kPageIndicatorFontSize)
                      .AddComponent<LevelPageIndicator>();
    pages.levels = levels;
    pages.text = pages.Owner().GetComponent<Text>();
    pages.previous = previous.GetComponent<Button>();
    pages.next = next.GetComponent<Button>();

    AddSelectionNavigation(scene, canvas, levels);

    // Drawn over everything and swallowing presses while the gameplay scene loads; the big
    // banner and the splash picture come with it.
    SceneObject& loading =
        ui::Panel(scene, canvas, "Loading", {}, {Canvas::kReferenceWidth, Canvas::kReferenceHeight},
                  kLoadingBackdrop);
    SceneObject& splash = ui::Picture(scene, loading, "LoadingSplash", "", {},
                                      {Canvas::kReferenceWidth, Canvas::kReferenceHeight});
    splash.GetComponent<Image>()->SetEnabled(false);  // drawn once its picture has loaded
    loading.AddComponent<LoadingAd>().BigBannerPostion = BannerPostion::TopLeft;
    loading.AddComponent<PrivacyTextGetter>().G_loadingsplash = splash;
    auto& onOpen = loading.AddComponent<CallWhenShown>();
    onOpen.component = "PrivacyTextGetter";
    onOpen.operation = "onloadprivacycontent";
    ui::Label(scene, loading, "LoadingTitle", "LOADING...", kLoadingTitlePosition, {600.f, 80.f},
              44);
    ui::Panel(scene, loading, "BarBack", kBarPosition, kBarSize, kBarBack);
    SceneObject& inner = ui::Panel(scene, loading, "Inner", kBarPosition, kBarSize, kBarFill);
    auto& fill = *inner.GetComponent<Image>();
    fill.kind = Image::Kind::Filled;
    fill.SetFillAmount(0.f);
    SceneObject& percent =
        ui::Label(scene, loading, "LoadText", "0%", kPercentPosition, {200.f, 60.f}, 32);
    levels.inner = fill;
    levels.loadText = percent.GetComponent<Text>();
    levels.loading = loading;
    loading.SetActive(false);
}

}  // namespace patrol
