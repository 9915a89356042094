#include <array>
#include <memory>
#include <string>

#include "core/LevelProgress.h"
#include "menus/ModeSelection.h"
#include "menus/PopUp.h"
#include "menus/RunStars.h"
#include "menus/SelectionFeedback.h"
#include "menus/SliderMenu.h"
#include "platform/Audio.h"
#include "scenes/Overlays.h"
#include "scenes/SceneCatalogue.h"
#include "scenes/SceneHelpers.h"
#include "scenes/UiBuilder.h"
#include "services/TandrelIconAd.h"

namespace patrol {

namespace {

// One row of the card table. The mode number names the card object, is the argument of its OnClick
// binding and tells its lock badge which mode it stands for, so the three cannot drift apart.
struct ModeCard {
    int mode;
    const char* caption;
    const char* detail;  // what the mode transports
    float x;             // px from the screen centre
    Color colour;
};

// The five modes side by side; the carousel's arrows move the highlight from card to card.
constexpr std::array<ModeCard, 5> kModes = {{
    {1, "MODE 1", "Lifter trailer", -480.f, {0.13f, 0.35f, 0.75f, 1.f}},  // blue
    {2, "MODE 2", "Limousine", -240.f, {0.45f, 0.22f, 0.65f, 1.f}},       // violet
    {3, "MODE 3", "Big truck", 0.f, {0.80f, 0.42f, 0.10f, 1.f}},          // amber
    {4, "MODE 4", "Stunt courses", 240.f, {0.74f, 0.17f, 0.22f, 1.f}},    // red
    {5, "MODE 5", "Animals", 480.f, {0.16f, 0.55f, 0.30f, 1.f}},          // green
}};
constexpr float kCardsY = 20.f;
constexpr Vector2 kDetailPosition{0.f, -80.f};  // the detail line under a card's caption
constexpr Vector2 kCardSize{210.f, 260.f};
constexpr Vector2 kStarsPosition{0.f, -112.f};  // the mode's stars, under the detail line
constexpr Vector2 kVehiclePosition{0.f, 68.f};  // the mode's vehicle, over the caption
constexpr Vector2 kVehicleSize{190.f, 100.f};
// A locked card: a plate under the picture, over the caption, saying what opens the mode; the
// picture dimmed under a veil with a padlock in its corner, its vehicle still seen.
constexpr Vector2 kBadgePosition{0.f, -22.f};
constexpr Vector2 kBadgeSize{200.f, 76.f};
constexpr Color kBadgeColor{0.05f, 0.05f, 0.08f, 1.f};  // the caption under it does not show
constexpr Vector2 kBadgeTitlePosition{0.f, 22.f};
constexpr Vector2 kBadgeReasonPosition{0.f, -14.f};
constexpr Vector2 kBadgeReasonSize{192.f, 44.f};
constexpr Color kVeilColor{0.02f, 0.02f, 0.05f, 0.4f};
constexpr Vector2 kPadlockAt{72.f, 24.f};  // from the picture's centre
constexpr Color kPadlockBody{0.96f, 0.76f, 0.2f, 1.f};
constexpr Color kPadlockShackle{0.85f, 0.86f, 0.9f, 1.f};
constexpr float kFocusScale = 1.12f;  // the highlighted card grows to this
constexpr float kFocusIn = 0.2f;      // per-frame factors of the highlight
constexpr float kFocusOut = 0.2f;

constexpr Vector2 kTitlePosition{0.f, 280.f};
constexpr Vector2 kPreviousPosition{-300.f, -220.f};
constexpr Vector2 kNextPosition{300.f, -220.f};
constexpr Vector2 kArrowSize{120.f, 80.f};
constexpr Vector2 kScrollbarPosition{0.f, -170.f};
constexpr Vector2 kScrollbarSize{600.f, 16.f};
// Between the carousel's arrows, clear of the banner strip along the bottom.
constexpr Vector2 kInfoPosition{0.f, -226.f};
constexpr Vector2 kSmallButton{180.f, 70.f};
constexpr Vector2 kInfoBoxSize{kOverlayBoxWidth, kOverlayBoxHeight};
constexpr Vector2 kInfoTextPosition{0.f, 262.f};
constexpr Vector2 kInfoClosePosition{460.f, -292.f};
constexpr Vector2 kIconAdPosition{-520.f, -250.f};  // the network draws its icon inside
constexpr Vector2 kIconAdSize{140.f, 140.f};

std::string InfoText() {
    return "Park the cargo, drive it to the helipad and fly it home.\n"
           "A mode opens once level " +
           std::to_string(LevelProgress::kLevelThatOpensNextMode) +
           " of the mode before it is won.";
}

constexpr Color kBackdrop{0.06f, 0.22f, 0.30f, 1.f};  // deep teal
constexpr Color kScrim{0.f, 0.f, 0.f, 0.65f};
constexpr Color kDialog{0.1f, 0.16f, 0.3f, 1.f};

// Drawn only, never in the way of a press on the card.
SceneObject& Shape(Scene& scene, SceneObject& parent, const char* name, Vector2 at, Vector2 size,
                   Color color) {
    SceneObject& o = ui::Panel(scene, parent, name, at, size, color);
    o.GetComponent<Image>()->raycastTarget = false;
    return o;
}

// The veil over a locked card's picture (`at` from the badge) and the padlock in its corner.
void LockedPicture(Scene& scene, SceneObject& badge, Vector2 at) {
    Shape(scene, badge, "LockVeil", at, kVehicleSize, kVeilColor);
    const Vector2 lock = at + kPadlockAt;
    Shape(scene, badge, "PadlockShackleLeft", lock + Vector2{-9.f, 15.f}, {5.f, 18.f},
          kPadlockShackle);
    Shape(scene, badge, "PadlockShackleRight", lock + Vector2{9.f, 15.f}, {5.f, 18.f},
          kPadlockShackle);
    Shape(scene, badge, "PadlockShackleTop", lock + Vector2{0.f, 23.f}, {23.f, 5.f},
          kPadlockShackle);
    Shape(scene, badge, "PadlockBody", lock, {32.f, 24.f}, kPadlockBody);
    Shape(scene, badge, "PadlockKeyhole", lock + Vector2{0.f, 1.f}, {5.f, 10.f}, kBadgeColor);
}

}  // namespace

void BuildModeSelectionScene(Scene& scene) {
    AddServiceObjects(scene);
    AddScreenMusic(scene, 247.f);
    SceneObject& canvas = ui::Canvas(scene, "Canvas");
    ui::Panel(scene, canvas, "Background", {}, {Canvas::kReferenceWidth, Canvas::kReferenceHeight},
              kBackdrop)
        .GetComponent<Image>()
        ->raycastTarget = false;
    ui::Label(scene, canvas, "Title", "SELECT MODE", kTitlePosition, {600.f, 80.f}, 48);

    SceneObject& controller = scene.CreateObject("ModeSelection");
    auto& modes = controller.AddComponent<ModeSelection>();

    SceneObject& cards = ui::Group(scene, canvas, "Modes", {0.f, kCardsY});
    SceneObject& scrollbar =
        ui::Panel(scene, canvas, "ModeScrollbar", kScrollbarPosition, kScrollbarSize);
    auto& bar = scrollbar.AddComponent<Scrollbar>();
    auto& carousel = cards.AddComponent<SliderMenu>();
    cards.AddComponent<AudioSource>();
    auto click = std::make_shared<AudioClip>();
    click->name = "button_click";
    click->length = 0.08f;
    click->voice = AudioClip::Voice::Click;
    carousel.buttonSound = click;
    carousel.HorizontalScrollBar = bar;
    carousel.Enable_Show_ScrollBar = false;
    carousel.Element_Width = kCardSize.x;
    carousel.Element_Height = kCardSize.y;
    carousel.Element_Scale = kFocusScale;
    carousel.Transition_In = kFocusIn;
    carousel.Transition_Out = kFocusOut;

    auto& modeStars = scene.CreateObject("ModeStars").AddComponent<ModeStars>();
    for (const ModeCard& m : kModes) {
        SceneObject& card = ui::ButtonObject(scene, cards, "Mode" + std::to_string(m.mode),
                                             m.caption, {m.x, 0.f}, kCardSize, m.colour);
        ui::Label(scene, card, "Detail", m.detail, kDetailPosition, {kCardSize.x, 40.f}, 20);
        // The mode's vehicle; the desktop draws its picture ("mode_card_<mode>").
        ui::Picture(scene, card, "Vehicle", "mode_card_" + std::to_string(m.mode), kVehiclePosition,
                    kVehicleSize);
        modeStars.totals.emplace_back(
            *ui::Label(scene, card, "Stars", "", kStarsPosition, {kCardSize.x, 36.f}, 24)
                 .GetComponent<Text>());
        ui::Bind(card, modes, "OnClick", m.mode);
        // Shown over the card until the mode opens.
        SceneObject& badge =
            ui::Panel(scene, card, "LockBadge", kBadgePosition, kBadgeSize, kBadgeColor);
        badge.GetComponent<Image>()->raycastTarget = false;
        LockedPicture(scene, badge, kVehiclePosition - kBadgePosition);
        ui::Label(scene, badge, "LockTitle", "LOCKED", kBadgeTitlePosition, {kBadgeSize.x, 30.f},
                  22);
        auto& lock = badge.AddComponent<ModeLockBadge>();
        lock.mode = m.mode;
        lock.reason =
            ui::Label(scene, badge, "LockReason", "", kBadgeReasonPosition, kBadgeReasonSize, 15)
                .GetComponent<Text>();
        carousel.LevelThumbnails.push_back(card);
    }

    SceneObject& previous =
        ui::ButtonObject(scene, canvas, "Previous", "<", kPreviousPosition, kArrowSize);
    SceneObject& next = ui::ButtonObject(scene, canvas, "Next", ">", kNextPosition, kArrowSize);
    ui::Bind(previous, carousel, "PreviousButton");
    ui::Bind(next, carousel, "NextButton");

    // Shown once the network is initialised.
    SceneObject& iconAd = ui::Group(scene, canvas, "IconAd", kIconAdPosition, kIconAdSize);
    iconAd.AddComponent<TandrelIconAd>();
    iconAd.SetActive(false);
    scene.CreateObject("ShowScreenAds").AddComponent<ActivateOnFirstFrame>().targets = {iconAd};

    AddSelectionNavigation(scene, canvas, modes);

    // The overlay: its opening hides the banner and its closing brings it back.
    SceneObject& info =
        ui::ButtonObject(scene, canvas, "Info", "HOW TO PLAY", kInfoPosition, {240.f, 62.f});
    ui::Bind(info, modes, "OnShowPanel");
    SceneObject& panel = ui::Panel(scene, canvas, "InfoPanel", {},
                                   {Canvas::kReferenceWidth, Canvas::kReferenceHeight}, kScrim);
    SceneObject& box = ui::Panel(scene, panel, "InfoBox", {}, kInfoBoxSize, kDialog);
    SceneObject& text =
        ui::Label(scene, box, "InfoText", "", kInfoTextPosition, {1100.f, 70.f}, 22);
    AddControlColumns(scene, box);
    SceneObject& close =
        ui::ButtonObject(scene, box, "InfoClose", "CLOSE", kInfoClosePosition, kSmallButton);
    ui::Bind(close, modes, "OnClosePanel");
    auto& popUp = panel.AddComponent<PopUp>();
    popUp.pop_up_panel = box;
    popUp.pop_up_text = text.GetComponent<Text>();
    popUp.text_to_show = InfoText();
    box.SetActive(false);
    panel.SetActive(false);
    Ref<SceneObject> panelRef(panel);
    info.GetComponent<Button>()->listeners.push_back([panelRef] {
        if (panelRef) panelRef->SetActive(true);
    });
    close.GetComponent<Button>()->listeners.push_back([panelRef] {
        if (panelRef) panelRef->SetActive(false);
    });
}

}  // namespace patrol
