// The reward scene "SpinWheel": the wallet and its balance display, eight mini-games (one is
// chosen per visit), tries, the free-turn and exchange offers and the way back to the menus.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/Animation.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "platform/UiShapes.h"
#include "rewards/Coins_manager.h"
#include "rewards/ExchangeCoins.h"
#include "rewards/FortuneWheelManager.h"
#include "rewards/GetFreeTurn.h"
#include "rewards/Handling.h"
#include "rewards/MiniGame_Controller.h"
#include "rewards/MiniGamesAds.h"
#include "rewards/PrizeWheel.h"
#include "rewards/RewardedVideo.h"
#include "rewards/Spin_wheel_1.h"
#include "rewards/TreasureHunt.h"
#include "rewards/TryManager.h"
#include "rewards/WheelTicks.h"
#include "scenes/SceneCatalogue.h"
#include "scenes/SceneHelpers.h"
#include "scenes/UiBuilder.h"

namespace patrol {

namespace {

// ---------------- layout ----------------

constexpr int kIntialTries = 3;
// Goes into display.TurnCost and is printed on the spin buttons of the fortune, physics and prize
// wheels. The reels print Coins_manager::kSmallGameCost instead, so a change here leaves their
// caption as it is.
constexpr int kTurnCost = 300;  // coins per spin

constexpr Vector2 kGamePosition{0.f, -10.f};  // every mini-game is centred here
constexpr float kWheelRadius = 190.f;         // px
// Relative to the game's group, not the canvas: with the group at y -10 the button's centre lands
// at canvas y -278.
constexpr Vector2 kSpinButtonPosition{0.f, -268.f};
constexpr Vector2 kSpinButtonSize{240.f, 72.f};
constexpr Vector2 kGameTitlePosition{0.f, 244.f};

// Each balance: its icon, then its number starting beside it, room for ten digits.
constexpr Vector2 kCoinsPosition{-150.f, 318.f};  // right of the big banner
constexpr Vector2 kDiamondsPosition{100.f, 318.f};
constexpr Vector2 kGemsPosition{350.f, 318.f};
constexpr Vector2 kBalanceSize{190.f, 52.f};
constexpr int kBalanceFontSize = 28;
constexpr Vector2 kTriesPosition{480.f, 200.f};
constexpr Vector2 kPricePosition{-480.f, 50.f};  // in the game's group, left of the game
constexpr Vector2 kPrizeBannerSize{600.f, 64.f};
// Has the same x as the coins number (-110 + 20 = -90), so a change of the balance appears
// straight below it. Move the two together.
constexpr Vector2 kDeltaPosition{-90.f, 262.f};

constexpr Vector2 kHomePosition{-550.f, -300.f};  // its left edge 5 px in
constexpr Vector2 kModesPosition{-370.f, -300.f};
constexpr Vector2 kClosePosition{590.f, 318.f};
constexpr Vector2 kFreeTurnOfferPosition{500.f, 40.f};
constexpr Vector2 kExchangeOfferPosition{500.f, -60.f};
constexpr Vector2 kSideButton{240.f, 70.f};
constexpr Vector2 kSmallButton{170.f, 64.f};
constexpr Vector2 kDialogSize{640.f, 360.f};

constexpr Color kBackdrop{0.09f, 0.07f, 0.20f, 1.f};  // night violet
constexpr Color kTopBar{0.f, 0.f, 0.f, 0.35f};
constexpr Color kScrim{0.f, 0.f, 0.f, 0.7f};
constexpr Color kDialog{0.16f, 0.12f, 0.34f, 1.f};
constexpr Color kGold{1.f, 0.80f, 0.20f, 1.f};
constexpr Color kDiamondBlue{0.45f, 0.85f, 1.f, 1.f};
constexpr Color kGemGreen{0.35f, 0.95f, 0.50f, 1.f};
constexpr Color kPlay{0.15f, 0.62f, 0.28f, 1.f};
constexpr Color kVideo{0.85f, 0.30f, 0.15f, 1.f};
constexpr Color kNeutral{0.30f, 0.30f, 0.45f, 1.f};
constexpr Color kRim{0.98f, 0.82f, 0.30f, 1.f};
constexpr Color kHub{0.20f, 0.14f, 0.36f, 1.f};
constexpr Color kPointer{0.95f, 0.20f, 0.25f, 1.f};

// Sector colours, taken in turn.
constexpr std::array<Color, 6> kSectorColours = {{
    {0.90f, 0.25f, 0.30f, 1.f},  // red
    {0.98f, 0.62f, 0.15f, 1.f},  // orange
    {0.95f, 0.85f, 0.25f, 1.f},  // yellow
    {0.30f, 0.75f, 0.40f, 1.f},  // green
    {0.25f, 0.55f, 0.90f, 1.f},  // blue
    {0.60f, 0.35f, 0.85f, 1.f},  // violet
}};

// The mini-games, by index in Coins_manager.Games.
enum GameIndex : int {
    // These values must follow the order of the Build calls in BuildSpinWheelScene, because
    // GameGroup appends each game to Coins_manager.Games and the position there is the index.
    // Inserting a game in the middle shifts the ones after it.
    kFortuneWheel = 0,
    kPrizeWheel = 1,
    kCoinsWheel = 2,  // physics wheel, coins-only table
    kTreasureHunt = 3,
    kTwoReels = 4,      // the 50-coin game
    kDiamondWheel = 5,  // physics wheel, mixed table
    kLuckyWheel = 6,    // prize wheel with free rounds
    kStarWheel = 7,     // physics wheel, star table
    kGameCount = 8,
};

// One entry feeds both sides of a slice: the tag goes on the slice's object together with its
// collider, while the label is only drawn. Changing a label therefore does not change the prize,
// and the two have to be edited together.
struct Sector {
    const char* tag;    // the prize the sector body names
    const char* label;  // what the player reads
};

// clang-format off
constexpr std::array<Sector, 8> kCoinsWheelSectors = {{
    {"Coins", "COINS"}, {"Empty", "TRY AGAIN"}, {"Coins", "COINS"}, {"Empty", "TRY AGAIN"},
    {"Coins", "COINS"}, {"Empty", "TRY AGAIN"}, {"Coins", "COINS"}, {"Empty", "TRY AGAIN"},
}};
// Entry 0 stands at the top when the wheel is at rest and the rest follow counter-clockwise, 45
// degrees each. Coins, gems and blanks have two slices each, the two diamond prizes one each.
constexpr std::array<Sector, 8> kDiamondWheelSectors = {{
    {"10", "10 DIAMONDS"}, {"Coins", "COINS"}, {"Jewels", "10 GEMS"}, {"Empty", "TRY AGAIN"},
    {"Diamonds", "1 DIAMOND"}, {"Coins", "COINS"}, {"Jewels", "10 GEMS"}, {"Empty", "TRY AGAIN"},
}};
// The jackpot has one slice in eight, 45 of 360 degrees, against four for coins and three blanks.
constexpr std::array<Sector, 8> kStarWheelSectors = {{
    {"Star", "JACKPOT"}, {"Coins", "COINS"}, {"Empty", "TRY AGAIN"}, {"Coins", "COINS"},
    {"Empty", "TRY AGAIN"}, {"Coins", "COINS"}, {"Empty", "TRY AGAIN"}, {"Coins", "COINS"},
}};
// One reel's symbols; both reels carry the same.
constexpr std::array<Sector, 6> kReelSymbols = {{
    {"Coins", "COINS"}, {"Jewels", "JEWELS"}, {"Gift", "GIFT"},
    {"Star", "STAR"}, {"Coins", "COINS"}, {"Jewels", "JEWELS"},
}};

// One slice of a prize wheel. The operation is bound to the wallet's Coins_manager by its text, so
// it must be spelled exactly like the operation there; the compiler does not check it.
struct WheelPrize {
    const char* name;       // the reward object's name
    const char* label;
    const char* operation;  // the wallet's prize operation
    // Copied to PrizeWheel_Reward::Probability. The six values add up to 13 rather than 1, so read
    // one against the total: 3 for coins is 3/13 of it.
    float probability;
};
constexpr std::array<WheelPrize, 6> kPrizeWheelPrizes = {{
    {"Coins", "COINS", "OnWinCoins", 3.f},
    {"Gems", "10 GEMS", "OnWinGems", 2.f},
    {"Diamond", "1 DIAMOND", "OnWinDiamonds", 2.f},
    {"BigCoins", "COINS", "OnWinCoins", 3.f},
    {"Diamonds10", "10 DIAMONDS", "OnWin10Diamonds", 1.f},
    {"MoreGems", "10 GEMS", "OnWinGems", 2.f},
}};
// clang-format on

constexpr int kChests = 6;
// Two treasures are made for six chests, so at most two of the chests can hold a different one.
constexpr int kChestRewards = 2;
// Distance between column centres. Chests are 150 px wide, which leaves a gap of 50 px; the rows
// at 85 and -85 with a height of 120 px leave the same gap.
constexpr float kChestSpacing = 200.f;
constexpr Vector2 kChestSize{150.f, 120.f};
constexpr int kChestFreeRounds = 3;
constexpr int kLuckyFreeRounds = 3;

// With the 10 px rim each reel reaches 130 px from its centre. The centres are 290 px apart, so 30
// px stay free between the rims; enlarging the radius by 15 px closes that gap.
constexpr float kReelRadius = 120.f;
constexpr float kReelSpacing = 290.f;

// Slice angles are kept in degrees, while std::cos and std::sin take radians.
constexpr float kToRad = std::numbers::pi_v<float> / 180.f;

// The scene's sounds, under its music (a loop at 0.22): short, and each its own voice.
std::shared_ptr<AudioClip> Sound(const char* name, float seconds, AudioClip::Voice voice, float hz,
                                 float volume) {
    return std::make_shared<AudioClip>(AudioClip{name, seconds, voice, hz, volume});
}
std::shared_ptr<AudioClip> TickSound() {
    return Sound("wheel_tick", 0.03f, AudioClip::Voice::Click, 2400.f, 0.35f);
}
std::shared_ptr<AudioClip> StopSound() {
    return Sound("wheel_stop", 0.25f, AudioClip::Voice::Impact, 160.f, 0.45f);
}

// A wheel or reel that ticks as its sectors pass the pointer and thumps when it stops.
void Ticks(SceneObject& wheel, float sectorDegrees, bool ticks = true) {
    wheel.AddComponent<AudioSource>();
    auto& t = wheel.AddComponent<WheelTicks>();
    t.sectorDegrees = sectorDegrees;
    if (ticks) t.tick = TickSound();
    t.stop = StopSound();
}

// ---------------- pieces ----------------

struct SceneParts {
    Scene* scene = nullptr;
    SceneObject* canvas = nullptr;
    SceneObject* wallet = nullptr;
    Coins_manager* coins = nullptr;
    FortuneWheelManager* display = nullptr;
    SceneObject* noEnoughCoins = nullptr;
    SceneObject* notEnoughTries = nullptr;
    SceneObject* freeTurnPanel = nullptr;
    SceneObject* tries = nullptr;
    std::vector<MiniGame_Controller*> controllers;  // reset by the free-turn button
    std::vector<Ref<SceneObject>> triesGames;       // the games whose turns use a try
};

// Wraps around the six colours, so sector 7 is orange again (7 % 6 = 1). On a wheel of eight,
// sector 7 and its neighbour 0 still differ; a wheel of seven would end and begin in red.
Color SectorColour(std::size_t i) {
    return kSectorColours[i % kSectorColours.size()];
}

// A plain panel behind the scene's controls that takes no taps.
void Backdrop(Scene& scene, SceneObject& canvas, const std::string& name, Vector2 position,
              Vector2 size, Color colour) {
    ui::Panel(scene, canvas, name, position, size, colour).GetComponent<Image>()->raycastTarget =
        false;
}

// Start and sweep are left at UiSector's defaults; an inner radius above 0 cuts a hole. It is no
// raycast target, so a hub or rim drawn over a wheel does not catch the pointer.
SceneObject& Disc(Scene& scene, SceneObject& parent, const std::string& name, Vector2 position,
                  float radius, Color colour, float inner = 0.f) {
    SceneObject& o = ui::Group(scene, parent, name, position, {radius * 2.f, radius * 2.f});
    auto& disc = o.AddComponent<UiSector>();
    disc.outerRadius = radius;
    disc.innerRadius = inner;
    disc.color = colour;
    disc.raycastTarget = false;
    return o;
}

// A pointer triangle pointing down at the wheel's rim from above.
SceneObject& Pointer(Scene& scene, SceneObject& parent, float rimY) {
    // The group's centre is 18 px above the rim and the tip 30 px below that centre, so the tip
    // reaches 12 px into the wheel: for a rim at 190 the centre is at 208 and the tip at 178.
    SceneObject& o = ui::Group(scene, parent, "Pointer", {0.f, rimY + 18.f}, {40.f, 50.f});
    auto& shape = o.AddComponent<UiPolygon>();
    shape.points = {{0.f, -30.f}, {18.f, 14.f}, {-18.f, 14.f}};
    shape.color = kPointer;
    shape.raycastTarget = false;
    return o;
}

// One slice of a wheel, centred on `centreDegrees` (counter-clockwise from +x) of its wheel,
// with its label along the radius. With `tag`, the slice is a sector body of a physics wheel.
// Where a slice's label sits and the box it is fitted to, as shares of the wheel's radius.
struct SliceLabel {
    float at = 0.66f;
    float width = 0.62f;
    float height = 30.f;  // px
};

SceneObject& Slice(Scene& scene, SceneObject& wheel, const std::string& name, float centreDegrees,
                   float sweepDegrees, float radius, Color colour, const std::string& label,
                   const char* tag, SliceLabel place = {}) {
    SceneObject& o = ui::Group(scene, wheel, name, {}, {2.f, 2.f});
    o.transform().SetLocalRotation(Quaternion::Euler(0.f, 0.f, centreDegrees - 90.f));
    auto& sector = o.AddComponent<UiSector>();
    sector.outerRadius = radius;
    sector.startDegrees = 90.f - sweepDegrees / 2.f;
    sector.sweepDegrees = sweepDegrees;
    sector.color = colour;
    sector.raycastTarget = false;
    ui::Label(scene, o, "Label", label, {0.f, radius * place.at},
              {radius * place.width, place.height}, 18);
    if (tag) {
        o.SetTag(tag);
        // A convex fan of the slice (at most 8 points), in the slice's own frame.
        auto& body = o.AddComponent<PolygonCollider2D>();
        body.points.push_back({0.f, 0.f});
        constexpr int kArcPoints = 6;
        for (int i = 0; i <= kArcPoints - 1; ++i) {
            const float a = (90.f - sweepDegrees / 2.f +
                             sweepDegrees * static_cast<float>(i) / (kArcPoints - 1)) *
                            kToRad;
            body.points.push_back({radius * std::cos(a), radius * std::sin(a)});
        }
    }
    return o;
}

// A game's group with its title and, the same on every game, the price of one turn.
SceneObject& GameGroup(SceneParts& p, const std::string& name, const std::string& title,
                       int price = kTurnCost) {
    SceneObject& g = ui::Group(*p.scene, *p.canvas, name, kGamePosition);
    ui::Label(*p.scene, g, "GameTitle", title, kGameTitlePosition, {700.f, 56.f}, 40)
        .GetComponent<Text>()
        ->color = kGold;
    ui::Label(*p.scene, g, "PriceText", "PRICE  " + std::to_string(price) + " COINS",
              kPricePosition, {260.f, 44.f}, 26)
        .GetComponent<Text>()
        ->color = kGold;
    g.SetActive(false);
    p.coins->Games.emplace_back(g);
    return g;
}

// Creates only the button. The caller has to bind it to its game's operation, and the physics
// games also hand it to their spinner.
SceneObject& SpinButton(SceneParts& p, SceneObject& parent, const std::string& caption) {
    return ui::ButtonObject(*p.scene, parent, "SpinButton", caption, kSpinButtonPosition,
                            kSpinButtonSize, kPlay);
}

// A spinning body for a wheel or a reel: no gravity, coasting to a stop.
Rigidbody2D& SpinBody(SceneObject& o, float mass) {
    // The body goes on the wheel's group, so the slices below it turn as one piece. Without
    // gravity the wheel stays where the layout puts it, and the angular drag is what ends a spin.
    auto& body = o.AddComponent<Rigidbody2D>();
    body.gravityScale = 0.f;
    body.angularDrag = 1.5f;
    body.mass = mass;
    return body;
}

// The sensor at a pointer's tip, over the rim, that reports the sector below it; off until a
// spin ends.
BoxCollider2D& Detector(Scene& scene, SceneObject& pointer) {
    // Offsets are from the pointer's centre: on a 190 px wheel that is 208 - 38 = 170, so the
    // sensor covers y 162 to 178, well inside the slices and clear of the hub. On a reel it covers
    // 92 to 108 of a radius of 120.
    SceneObject& tip = ui::Group(scene, pointer, "Detector", {0.f, -38.f}, {4.f, 16.f});
    auto& sensor = tip.AddComponent<BoxCollider2D>();
    sensor.size = {4.f, 16.f};
    // A trigger reports overlaps without a physical response; a solid box here would act as a
    // brake on the slices' bodies.
    sensor.isTrigger = true;
    sensor.SetEnabled(false);
    return sensor;
}

// The line under a turn-based game that shows its free rounds or the price of a round.
void RoundsLabel(Scene& scene, SceneObject& game, MiniGame_Controller& controller) {
    // With no turn left a tap opens the video offer: the line says that, not a price nobody
    // is charged. The price of a turn is the game's price line.
    controller._CostLabelFormat = "No turns left: a video gives more";
    SceneObject& label =
        ui::Label(scene, game, "RoundsLabel", "", {0.f, -212.f}, {500.f, 36.f}, 24);
    Ref<Text> text(label.GetComponent<Text>());
    auto show = [text](const std::string& value) {
        if (Text* t = text.Get()) t->text = value;
    };
    controller._OnUpdateFreeRounds.AddListener(show);
    controller._OnUpdateRoundCost.AddListener(show);
}

// ---------------- the mini-games ----------------

void BuildFortuneWheel(SceneParts& p) {
    Scene& s = *p.scene;
    SceneObject& g = GameGroup(p, "FortuneWheel", "FORTUNE WHEEL");
    p.triesGames.emplace_back(g);
    Disc(s, g, "Rim", {}, kWheelRadius + 14.f, kRim);
    SceneObject& circle = ui::Group(s, g, "Circle", {}, {kWheelRadius * 2.f, kWheelRadius * 2.f});
    // After a spin the wheel stands at -angle: the sector shown under the pointer (at 90
    // degrees) sits at 90 + angle on the wheel.
    for (int k = 0; k < FortuneWheelManager::kSectors; ++k) {
        const int angle = FortuneWheelManager::kSectorAngles[static_cast<std::size_t>(k)];
        const int prize = FortuneWheelManager::PrizeForAngle(angle == 360 ? 0 : -angle);
        Slice(s, circle, "Sector" + std::to_string(k), 90.f + static_cast<float>(angle), 30.f,
              kWheelRadius, SectorColour(static_cast<std::size_t>(k)), std::to_string(prize),
              nullptr);
    }
    Ticks(circle, 360.f / FortuneWheelManager::kSectors);
    Disc(s, g, "Hub", {}, 34.f, kHub);
    Pointer(s, g, kWheelRadius);
    SceneObject& button = SpinButton(p, g, "SPIN  " + std::to_string(kTurnCost));
    ui::Bind(button, *p.display, "TurnWheel");
    button.FindChild("Text")->GetComponent<Text>()->color = Color{0.1f, 0.1f, 0.1f, 1.f};
    p.display->Circle = circle;
    p.display->TurnButton = button.GetComponent<Button>();
}

// Eight slices' upright labels: out towards the rim, where neighbours are farther apart, and
// narrow enough to take "10 DIAMONDS" on two lines.
constexpr SliceLabel kPhysicsLabel{0.72f, 0.5f, 44.f};

void BuildPhysicsWheel(SceneParts& p, const std::string& name, const std::string& title,
                       const Sector* sectors, std::size_t count, int table) {
    Scene& s = *p.scene;
    SceneObject& g = GameGroup(p, name, title);
    Disc(s, g, "Rim", {}, kWheelRadius + 14.f, kRim);
    SceneObject& wheel = ui::Group(s, g, "Wheel", {}, {kWheelRadius * 2.f, kWheelRadius * 2.f});
    Rigidbody2D& body = SpinBody(wheel, 5.f);
    const float sweep = 360.f / static_cast<float>(count);
    Ticks(wheel, sweep);
    for (std::size_t i = 0; i < count; ++i)
        Slice(s, wheel, "Sector" + std::to_string(i), 90.f + sweep * static_cast<float>(i), sweep,
              kWheelRadius, SectorColour(i), sectors[i].label, sectors[i].tag, kPhysicsLabel);
    Disc(s, g, "Hub", {}, 34.f, kHub);
    BoxCollider2D& sensor = Detector(s, Pointer(s, g, kWheelRadius));
    auto& judge = sensor.Owner().AddComponent<Spin_wheel_1>();
    judge.random_spinwheel = table == 0;
    judge.diamonds_Spin_wheel = table == 1;
    judge.WheelStar = table == 2;
    SceneObject& button = SpinButton(p, g, "SPIN  " + std::to_string(kTurnCost));
    auto& spinner = g.AddComponent<PhysicsWheelSpinner>();
    spinner.wheels.emplace_back(body);
    spinner.detectors.emplace_back(sensor);
    spinner.spinButton = button;
    ui::Bind(button, spinner, "Spin");
}

void BuildTwoReels(SceneParts& p) {
    Scene& s = *p.scene;
    SceneObject& g = GameGroup(p, "TwoReels", "LUCKY REELS", Coins_manager::kSmallGameCost);
    auto& spinner = g.AddComponent<PhysicsWheelSpinner>();
    spinner.minSpeed = 1080.f;
    spinner.maxSpeed = 1620.f;
    const float sweep = 360.f / static_cast<float>(kReelSymbols.size());
    for (int r = 0; r < 2; ++r) {
        const float x = (r == 0 ? -0.5f : 0.5f) * kReelSpacing;
        SceneObject& reelGroup = ui::Group(s, g, r == 0 ? "Reel1" : "Reel2", {x, 0.f},
                                           {kReelRadius * 2.f, kReelRadius * 2.f});
        Disc(reelGroup.GetScene(), reelGroup, "Rim", {}, kReelRadius + 10.f, kRim);
        SceneObject& reel =
            ui::Group(s, reelGroup, "Reel", {}, {kReelRadius * 2.f, kReelRadius * 2.f});
        Rigidbody2D& body = SpinBody(reel, 3.f);
        Ticks(reel, sweep);
        for (std::size_t i = 0; i < kReelSymbols.size(); ++i)
            Slice(s, reel, "Symbol" + std::to_string(i), 90.f + sweep * static_cast<float>(i),
                  sweep, kReelRadius, SectorColour(i + static_cast<std::size_t>(r)),
                  kReelSymbols[i].label, kReelSymbols[i].tag);
        Disc(s, reelGroup, "Hub", {}, 24.f, kHub);
        BoxCollider2D& sensor = Detector(s, Pointer(s, reelGroup, kReelRadius));
        sensor.Owner().AddComponent<PrioritiesWheel>().string1 = r == 0;
        spinner.wheels.emplace_back(body);
        spinner.detectors.emplace_back(sensor);
    }
    SceneObject& button =
        SpinButton(p, g, "SPIN  " + std::to_string(Coins_manager::kSmallGameCost));
    spinner.spinButton = button;
    ui::Bind(button, spinner, "Spin");
}

// A prize wheel of the turn framework; with `freeRounds` > 0 a controller counts its turns.
// The prizes' upright labels: out where the narrow "10 DIAMONDS" slice leaves its neighbours'
// labels room, that label on two lines.
constexpr float kPrizeContentRadius = 138.f;
constexpr Vector2 kPrizeContentSize{100.f, 40.f};

void BuildPrizeWheel(SceneParts& p, const std::string& name, const std::string& title,
                     int freeRounds) {
    Scene& s = *p.scene;
    SceneObject& g = GameGroup(p, name, title);
    p.triesGames.emplace_back(g);
    auto& game = g.AddComponent<PrizeWheel>();
    g.AddComponent<AudioSource>();
    auto peg = std::make_shared<AudioClip>();
    peg->name = "peg_tick";
    peg->length = 0.04f;
    peg->voice = AudioClip::Voice::Click;
    game._Sound_KnotCollision = {peg};
    Disc(s, g, "Rim", {}, kWheelRadius + 14.f, kRim);
    SceneObject& wheel = ui::Group(s, g, "Wheel", {}, {kWheelRadius * 2.f, kWheelRadius * 2.f});
    Ticks(wheel, 60.f, false);  // its pegs tick for it
    auto& touch = wheel.AddComponent<CircleCollider2D>();
    touch.radius = kWheelRadius;
    wheel.AddComponent<TouchArea>().onTap = {Ref<SceneObject>(g), "PrizeWheel", "StartSpinning",
                                             std::nullopt};
    SceneObject& rewards = ui::Group(s, wheel, "Rewards", {}, {2.f, 2.f});
    for (std::size_t i = 0; i < kPrizeWheelPrizes.size(); ++i) {
        const WheelPrize& prize = kPrizeWheelPrizes[i];
        SceneObject& slice = ui::Group(s, rewards, prize.name, {}, {2.f, 2.f});
        auto& sector = slice.AddComponent<UiSector>();
        sector.outerRadius = kWheelRadius;
        sector.color = SectorColour(i);
        sector.raycastTarget = false;
        auto& reward = slice.AddComponent<PrizeWheel_Reward>();
        reward.Probability = prize.probability;
        reward._Content = ui::Label(s, slice, "Content", prize.label, {0.f, kPrizeContentRadius},
                                    kPrizeContentSize, 18);
        reward._OnRewarded.AddBinding(*p.wallet, "Coins_manager", prize.operation);
        // The slice's share of the wheel, centred on its own up direction.
        Ref<UiSector> sectorRef(sector);
        reward._OnSliceFill.AddListener([sectorRef](float fill) {
            if (UiSector* sec = sectorRef.Get()) {
                sec->sweepDegrees = fill * 360.f;
                sec->startDegrees = 90.f - sec->sweepDegrees / 2.f;
            }
        });
    }
    Disc(s, g, "Hub", {}, 34.f, kHub);
    SceneObject& pointer = Pointer(s, g, kWheelRadius);
    game._Wheel = wheel;
    game._Rewards = rewards;
    game._Selector = pointer;
    game._PegPrefabParent = wheel;
    game._PegRadius = kWheelRadius - 8.f;
    game._ContentRadius = kPrizeContentRadius;
    game.NoEnoughTries = p.notEnoughTries;
    game.coll.emplace_back(touch);
    game._SetupGameWhenEnabled = true;
    SceneObject& button = SpinButton(p, g, "SPIN  " + std::to_string(kTurnCost));
    ui::Bind(button, game, "StartSpinning");
    if (freeRounds <= 0) return;

    auto& controller = g.AddComponent<MiniGame_Controller>();
    controller._Game = game;
    controller._InitialFreeRounds = freeRounds;
    controller._StartGameWhenEnabled = true;
    controller.starwheel = true;
    controller.NotEnoughTry = p.freeTurnPanel;
    controller.coll.emplace_back(touch);
    game.coll.clear();  // with a controller, its lock holds the wheel
    game._Controller = controller;
    game._SetupGameWhenEnabled = false;  // the controller's start sets it up
    RoundsLabel(s, g, controller);
    p.controllers.push_back(&controller);
}

void BuildTreasureHunt(SceneParts& p) {
    Scene& s = *p.scene;
    SceneObject& g = GameGroup(p, "TreasureHunt", "TREASURE HUNT");
    auto& game = g.AddComponent<TreasureHunt>();
    auto& controller = g.AddComponent<MiniGame_Controller>();
    controller._Game = game;
    controller._InitialFreeRounds = kChestFreeRounds;
    controller._StartGameWhenEnabled = true;
    controller.NotEnoughTry = p.freeTurnPanel;
    game._Controller = controller;
    SceneObject& rewards = ui::Group(s, g, "Rewards", {}, {2.f, 2.f});
    for (int i = 0; i < kChestRewards; ++i) {
        SceneObject& r = ui::Label(s, rewards, "Treasure" + std::to_string(i), "TREASURE!", {},
                                   {140.f, 30.f}, 20);
        r.GetComponent<Text>()->color = kGold;
        r.AddComponent<MiniGame_Reward>();
    }
    SceneObject& slots = ui::Group(s, g, "Slots", {0.f, 10.f});
    for (int i = 0; i < kChests; ++i) {
        const float x = (static_cast<float>(i % 3) - 1.f) * kChestSpacing;
        const float y = i < 3 ? 85.f : -85.f;
        SceneObject& chest = ui::Group(s, slots, "Chest" + std::to_string(i), {x, y}, kChestSize);
        auto& area = chest.AddComponent<PolygonCollider2D>();
        const Vector2 h = kChestSize * 0.5f;
        area.points = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
        controller.coll.emplace_back(area);
        auto& slot = chest.AddComponent<TreasureHunt_Slot>();
        // A button, so a tap, a key or a controller opens it alike; its touch area is its lock.
        chest.AddComponent<Button>().Bind(slot, "Select");
        SceneObject& closed =
            ui::Panel(s, chest, "Closed", {}, kChestSize, {0.55f, 0.33f, 0.12f, 1.f});
        ui::Panel(s, closed, "Lid", {0.f, 30.f}, {kChestSize.x, 16.f}, {0.35f, 0.2f, 0.08f, 1.f});
        ui::Panel(s, closed, "Lock", {0.f, 8.f}, {22.f, 26.f}, kGold);
        SceneObject& empty =
            ui::Panel(s, chest, "OpenEmpty", {}, kChestSize, {0.25f, 0.2f, 0.2f, 1.f});
        ui::Label(s, empty, "Text", "EMPTY", {}, kChestSize, 22);
        SceneObject& full =
            ui::Panel(s, chest, "OpenFull", {}, kChestSize, {0.85f, 0.65f, 0.15f, 1.f});
        slot._PrizeText = ui::Label(s, full, "Text", "", {}, kChestSize, 22).GetComponent<Text>();
        for (SceneObject* o : {&closed, &empty, &full})
            o->GetComponent<Image>()->raycastTarget = false;
        empty.SetActive(false);
        full.SetActive(false);
        slot._ClosedState = closed;
        slot._OpenState_Empty = empty;
        slot._OpenState_Full = full;
        // The chest's sound and sparkle: one bound handler each, as the game expects.
        chest.AddComponent<AudioSource>().clip =
            Sound("chest_open", 0.35f, AudioClip::Voice::Impact, 90.f, 0.5f);
        slot._OnOpenFull.AddBinding(chest, "AudioSource", "Play");
        slot._OnOpenEmpty.AddBinding(chest, "AudioSource", "Play");
        slot._Game = game;
    }
    game._Slots = slots;
    game._Rewards = rewards;
    RoundsLabel(s, g, controller);
    p.controllers.push_back(&controller);
}

// ---------------- around the games ----------------

SceneObject& Dialog(SceneParts& p, const std::string& name, const std::string& message) {
    // Builds a hidden dialog: a scrim over the whole reference screen with a box in front. The
    // names Box, Close and Text are part of its contract, because the scene finds these children
    // by path and dereferences the result without a check.
    Scene& s = *p.scene;
    SceneObject& panel = ui::Panel(s, *p.canvas, name, {},
                                   {Canvas::kReferenceWidth, Canvas::kReferenceHeight}, kScrim);
    SceneObject& box = ui::Panel(s, panel, "Box", {}, kDialogSize, kDialog);
    ui::Label(s, box, "Message", message, {0.f, 110.f}, {580.f, 120.f}, 30);
    SceneObject& close =
        ui::ButtonObject(s, box, "Close", "CLOSE", {210.f, -130.f}, kSmallButton, kNeutral);
    Ref<SceneObject> ref(panel);
    // This listener is registered first. Where Opens later adds another to the same button, one
    // tap both hides this dialog and shows the next one.
    close.GetComponent<Button>()->listeners.push_back([ref] {
        if (ref) ref->SetActive(false);
    });
    panel.SetActive(false);
    return panel;
}

// An offer's two buttons in its panel: one that plays a rewarded video, then the favour the
// video unlocks (not interactable until it has been watched).
Button& OfferButtons(Scene& scene, SceneObject& box, RewardedVideo& video, Vector2 watchAt,
                     const std::string& favour, const std::string& caption, Vector2 favourAt,
                     Vector2 favourSize) {
    // The video component does not learn about the favour here: the caller must store the returned
    // button in it, or nothing would make the button interactable after the video.
    SceneObject& watch =
        ui::ButtonObject(scene, box, "WatchVideo", "WATCH VIDEO", watchAt, kSideButton, kVideo);
    ui::Bind(watch, video, "OnShowRewardedVideo");
    auto& button = *ui::ButtonObject(scene, box, favour, caption, favourAt, favourSize, kPlay)
                        .GetComponent<Button>();
    button.interactable = false;
    return button;
}

// Adds a listener and keeps those already there, so it can be used on a button that has work of
// its own, such as a dialog's Close.
void Opens(SceneObject& button, SceneObject& panel) {
    Ref<SceneObject> ref(panel);
    button.GetComponent<Button>()->listeners.push_back([ref] {
        if (ref) ref->SetActive(true);
    });
}

// Keeps a centred balance text starting just right of its icon, however many digits it has
// (ten digits ran into the icon).
class BesideIcon : public Component {
    PATROL_COMPONENT(BesideIcon)
    static constexpr float kGap = 10.f;          // px between the icon and the first digit
    static constexpr float kDigitWidth = 0.64f;  // of the font size, the UI font's digits
    float iconRight = 0.f;                       // px, the icon's right edge in the canvas
    void OnAfterFrame() override {
        const auto* text = Owner().GetComponent<Text>();
        if (!text) return;
        const float width = static_cast<float>(text->text.size()) * kDigitWidth *
                            static_cast<float>(text->fontSize);
        Vector3 at = Owner().transform().localPosition();
        at.x = iconRight + kGap + width / 2.f;
        Owner().transform().SetLocalPosition(at);
    }
};

// The reward scene's back key: Escape, or a controller's B, closes the dialog on top (the
// welcome panel through its GO, so it reports as a press does), else leaves as X does.
class RewardSceneKeys : public Component {
    PATROL_COMPONENT(RewardSceneKeys)
    std::vector<Ref<SceneObject>> dialogs;  // topmost first
    Ref<SceneObject> welcome, welcomeGo;    // its GO is pressed to close the welcome panel
    Ref<SceneObject> back;                  // the scene's own way out
    void OnFrame() override {
        const Input& in = Engine::Get().Input();
        if (!in.KeyDown("Escape") && !in.KeyDown("PadBack")) return;
        for (const Ref<SceneObject>& d : dialogs) {
            SceneObject* dialog = d.Get();
            if (!dialog || !dialog->ActiveInHierarchy()) continue;
            if (SceneObject* go = welcomeGo.Get(); go && dialog == welcome.Get())
                Engine::Get().Ui().Press(*go);
            else
                dialog->SetActive(false);
            return;
        }
        if (SceneObject* b = back.Get(); b && b->ActiveInHierarchy()) Engine::Get().Ui().Press(*b);
    }
};

// Shows the tries left, since no game component shows them itself; only while a game whose
// turns use tries is on (the others would show a count that never moves).
class TriesLabel : public Component {
    PATROL_COMPONENT(TriesLabel)
    Ref<TryManager> tries;
    std::vector<Ref<SceneObject>> games;
    void OnFrame() override {
        auto* text = Owner().GetComponent<Text>();
        TryManager* t = tries.Get();
        if (!t || !text) return;
        const bool counted = std::any_of(games.begin(), games.end(), [](const Ref<SceneObject>& g) {
            return g && g->ActiveInHierarchy();
        });
        text->text = counted ? "TRIES  " + std::to_string(t->Tries) : "";
    }
};

}  // namespace

PATROL_DEFINE_COMPONENT(TriesLabel, Component) {}
PATROL_DEFINE_COMPONENT(BesideIcon, Component) {}
PATROL_DEFINE_COMPONENT(RewardSceneKeys, Component) {}

void BuildSpinWheelScene(Scene& scene) {
    AddServiceObjects(scene);
    // A brighter, quicker tune than the menus' (140 beats a minute).
    AddScreenMusic(scene, 330.f, 13.71f);
    SceneParts p;
    p.scene = &scene;
    SceneObject& canvas = ui::Canvas(scene, "Canvas");
    p.canvas = &canvas;
    Backdrop(scene, canvas, "Background", {}, {Canvas::kReferenceWidth, Canvas::kReferenceHeight},
             kBackdrop);
    Backdrop(scene, canvas, "TopBar", {0.f, 318.f}, {Canvas::kReferenceWidth, 84.f}, kTopBar);

    // The balance display and the wallet.
    SceneObject& displayObject = scene.CreateObject("FortuneWheelManager");
    auto& display = displayObject.AddComponent<FortuneWheelManager>();
    display.TurnCost = kTurnCost;
    p.display = &display;
    auto balance = [&](const char* name, Vector2 at, Color colour) -> Text& {
        const Vector2 icon = at - Vector2{70.f, 0.f};
        Disc(scene, canvas, std::string(name) + "Icon", icon, 18.f, colour);
        SceneObject& label =
            ui::Label(scene, canvas, name, "0", at, kBalanceSize, kBalanceFontSize);
        label.AddComponent<BesideIcon>().iconRight = icon.x + 18.f;
        return *label.GetComponent<Text>();
    };
    display.CurrentCoinsText = balance("CoinsText", kCoinsPosition, kGold);
    display.Diamonds = balance("DiamondsText", kDiamondsPosition, kDiamondBlue);
    display.Gems = balance("GemsText", kGemsPosition, kGemGreen);
    SceneObject& delta =
        ui::Label(scene, canvas, "CoinsDeltaText", "", kDeltaPosition, {200.f, 40.f}, 28);
    delta.GetComponent<Text>()->color = kGold;
    delta.SetActive(false);
    display.CoinsDeltaText = delta.GetComponent<Text>();

    SceneObject& wallet = scene.CreateObject("Coins_manager");
    auto& coins = wallet.AddComponent<Coins_manager>();
    coins.FortuneWheelManager = display;
    p.wallet = &wallet;
    p.coins = &coins;

    SceneObject& triesObject = scene.CreateObject("TryManager");
    auto& tries = triesObject.AddComponent<TryManager>();
    tries.IntialTries = kIntialTries;
    p.tries = &triesObject;
    SceneObject& triesLabel =
        ui::Label(scene, canvas, "TriesText", "", kTriesPosition, {220.f, 44.f}, 28);
    auto& triesText = triesLabel.AddComponent<TriesLabel>();
    triesText.tries = tries;

    // Panels the games open (built before the games, which refer to them).
    p.noEnoughCoins = &Dialog(p, "No_Enough_Coins", "Not enough coins for this turn.");
    p.notEnoughTries =
        &Dialog(p, "NotEnoughTries", "No tries left.\nWatch a video for a free turn!");
    p.freeTurnPanel = &Dialog(p, "FreeTurnPanel", "Watch a video, then take your free turn.");
    SceneObject& exchangePanel =
        Dialog(p, "ExchangePanel", "Exchange every diamond and gem for coins.");
    SceneObject& purseFull =
        Dialog(p, "Purse_Full", "Your purse is full.\nSpend some before the next turn.");
    coins.No_Enough_Coins = *p.noEnoughCoins;
    coins.Purse_Full = purseFull;
    display.NotEnoughTries = *p.notEnoughTries;

    // The games, in index order.
    BuildFortuneWheel(p);
    BuildPrizeWheel(p, "PrizeWheel", "PRIZE WHEEL", 0);
    BuildPhysicsWheel(p, "CoinsWheel", "COIN WHEEL", kCoinsWheelSectors.data(),
                      kCoinsWheelSectors.size(), 0);
    BuildTreasureHunt(p);
    BuildTwoReels(p);
    BuildPhysicsWheel(p, "DiamondWheel", "DIAMOND WHEEL", kDiamondWheelSectors.data(),
                      kDiamondWheelSectors.size(), 1);
    BuildPrizeWheel(p, "LuckyWheel", "LUCKY WHEEL", kLuckyFreeRounds);
    BuildPhysicsWheel(p, "StarWheel", "STAR WHEEL", kStarWheelSectors.data(),
                      kStarWheelSectors.size(), 2);
    triesText.games = p.triesGames;

    // The offers: a watched video unlocks the favour's button.
    SceneObject& videoObject = scene.CreateObject("RewardedVideo");
    auto& video = videoObject.AddComponent<RewardedVideo>();
    {
        SceneObject& box = *p.freeTurnPanel->FindChild("Box");
        p.freeTurnPanel->AddComponent<GetFreeTurn>();
        Button& take = OfferButtons(scene, box, video, {-150.f, -20.f}, "FreeTurnButton",
                                    "FREE TURN", {150.f, -20.f}, kSideButton);
        // The turn-based game in play has its own free turn, which restores the tries too;
        // the other games take the try counter's.
        std::vector<Ref<MiniGame_Controller>> controllers(p.controllers.begin(),
                                                          p.controllers.end());
        Ref<SceneObject> panel(*p.freeTurnPanel);
        Ref<TryManager> triesRef(tries);
        take.listeners.push_back([controllers, panel, triesRef] {
            bool reset = false;
            for (const auto& c : controllers)
                if (MiniGame_Controller* controller = c.Get();
                    controller && controller->Owner().ActiveInHierarchy()) {
                    controller->ResetGame();
                    reset = true;
                }
            if (TryManager* t = triesRef.Get()) {
                if (reset)
                    t->Tries = t->IntialTries;
                else
                    t->ResetTries();
            }
            if (panel) panel->SetActive(false);
        });
        video.FreeTurnButton = take;
    }
    {
        SceneObject& box = *exchangePanel.FindChild("Box");
        auto& exchange = exchangePanel.AddComponent<ExchangeCoins>();
        exchange.Diamonds =
            ui::Label(scene, box, "Diamonds", "0", {-150.f, 40.f}, {200.f, 40.f}, 28)
                .GetComponent<Text>();
        exchange.Crystals = ui::Label(scene, box, "Crystals", "0", {150.f, 40.f}, {200.f, 40.f}, 28)
                                .GetComponent<Text>();
        exchange.Diamonds->color = kDiamondBlue;
        exchange.Crystals->color = kGemGreen;
        // What each count is, not by its colour alone.
        ui::Label(scene, box, "DiamondsCaption", "DIAMONDS", {-150.f, 5.f}, {200.f, 30.f}, 18)
            .GetComponent<Text>()
            ->color = kDiamondBlue;
        ui::Label(scene, box, "CrystalsCaption", "GEMS", {150.f, 5.f}, {200.f, 30.f}, 18)
            .GetComponent<Text>()
            ->color = kGemGreen;
        exchange.showed_text = ui::Label(scene, box, "Result", "", {0.f, -60.f}, {560.f, 36.f}, 24)
                                   .GetComponent<Text>();
        // Beside CLOSE, not over it: the three buttons of the row each have their own space.
        Button& go = OfferButtons(scene, box, video, {-190.f, -130.f}, "ExchnageCoinsButton",
                                  "EXCHANGE", {25.f, -130.f}, kSmallButton);
        go.Bind(exchange, "onExchange");
        video.ExchnageCoinsButton = go;
    }

    // Buttons that open the offers.
    SceneObject& freeTurn = ui::ButtonObject(scene, canvas, "GetFreeTurn", "FREE TURN",
                                             kFreeTurnOfferPosition, kSideButton, kVideo);
    Opens(freeTurn, *p.freeTurnPanel);
    SceneObject& exchangeOpen = ui::ButtonObject(scene, canvas, "OpenExchange", "EXCHANGE",
                                                 kExchangeOfferPosition, kSideButton, kNeutral);
    Opens(exchangeOpen, exchangePanel);
    Opens(*p.notEnoughTries->FindChild("Box/Close"), *p.freeTurnPanel);
    Opens(*p.noEnoughCoins->FindChild("Box/Close"), exchangePanel);
    p.notEnoughTries->FindChild("Box/Close/Text")->GetComponent<Text>()->text = "FREE TURN";
    p.noEnoughCoins->FindChild("Box/Close/Text")->GetComponent<Text>()->text = "EXCHANGE";

    // Navigation and the welcome panel.
    SceneObject& navigation = scene.CreateObject("Handling");
    auto& handling = navigation.AddComponent<Handling>();
    auto& fade = navigation.AddComponent<Animator>();
    fade.states = {"Idle", "FadeOut"};
    fade.SetEnabled(false);
    handling.anim = fade;
    SceneObject& home =
        ui::ButtonObject(scene, canvas, "Home", "HOME", kHomePosition, kSmallButton, kNeutral);
    ui::Bind(home, handling, "swtich", static_cast<int>(SceneId::MainMenu));
    SceneObject& modes =
        ui::ButtonObject(scene, canvas, "Modes", "PLAY", kModesPosition, kSmallButton, kPlay);
    ui::Bind(modes, handling, "swtich", static_cast<int>(SceneId::ModeSelection));
    SceneObject& close =
        ui::ButtonObject(scene, canvas, "Cancel", "X", kClosePosition, {64.f, 64.f}, kVideo);
    ui::Bind(close, handling, "swtichCancel", static_cast<int>(SceneId::MainMenu));
    // The panels the games open are drawn over them and the buttons around them (and take the taps
    // first).
    // What a turn paid, said the same way on every game, over the middle of the game.
    SceneObject& banner = ui::Panel(scene, canvas, "TurnPrize", {0.f, 0.f}, kPrizeBannerSize,
                                    Color{0.f, 0.f, 0.f, 0.72f});
    banner.GetComponent<Image>()->raycastTarget = false;
    SceneObject& prizeText = ui::Label(scene, banner, "Text", "", {}, kPrizeBannerSize, 34);
    prizeText.GetComponent<Text>()->color = kGold;
    prizeText.GetComponent<Text>()->raycastTarget = false;
    banner.SetActive(false);
    display.TurnPrizeText = prizeText.GetComponent<Text>();
    display.TurnPrizePanel = banner;
    displayObject.AddComponent<AudioSource>();
    display._PrizeSound = Sound("prize_jingle", 0.9f, AudioClip::Voice::Win, 660.f, 0.5f);
    display._NoPrizeSound = Sound("no_prize", 1.0f, AudioClip::Voice::Lose, 330.f, 0.35f);
    SceneObject& welcome =
        Dialog(p, "WelcomePanel", "Spin, pick and match to win coins, diamonds and gems!");
    // The banner lies over the welcome panel's empty middle, so what an unfinished turn paid on
    // opening is seen; the other dialogs lie over both.
    banner.transform().SetAsLastSibling();
    for (SceneObject* panel :
         {p.noEnoughCoins, p.notEnoughTries, p.freeTurnPanel, &exchangePanel, &purseFull})
        panel->transform().SetAsLastSibling();
    welcome.FindChild("Box/Close")->SetActive(false);
    SceneObject& go = ui::ButtonObject(scene, *welcome.FindChild("Box"), "Go", "GO", {0.f, -110.f},
                                       kSideButton, kPlay);
    ui::Bind(go, handling, "on_go");
    welcome.SetActive(true);
    handling.panel = welcome;

    // Every button of the scene clicks when pressed, by pointer, key or controller alike.
    auto& clicks = scene.CreateObject("ButtonSounds").AddComponent<AudioSource>();
    const std::shared_ptr<AudioClip> click =
        Sound("button_click", 0.03f, AudioClip::Voice::Click, 1200.f, 0.4f);
    Ref<AudioSource> clicksRef(clicks);
    for (Button* b : canvas.GetComponentsInChildren<Button>(true))
        b->listeners.push_back([clicksRef, click] {
            if (AudioSource* a = clicksRef.Get()) a->PlayOneShot(click);
        });

    // Escape (a controller's B) closes the dialog on top, else leaves the scene as X does.
    auto& keys = navigation.AddComponent<RewardSceneKeys>();
    for (SceneObject* panel :
         {&welcome, &purseFull, &exchangePanel, p.freeTurnPanel, p.notEnoughTries, p.noEnoughCoins})
        keys.dialogs.emplace_back(*panel);
    keys.welcome = welcome;
    keys.welcomeGo = go;
    keys.back = close;

    // The interstitial's loading panel, on its own canvas over everything while shown.
    SceneObject& adCanvas = ui::Canvas(scene, "MiniGamesAds", -1);
    auto& ads = adCanvas.AddComponent<MiniGamesAds>();
    SceneObject& loading = ui::Panel(scene, adCanvas, "LoadingPanel", {},
                                     {Canvas::kReferenceWidth, Canvas::kReferenceHeight},
                                     {0.02f, 0.02f, 0.05f, 0.92f});
    ui::Label(scene, loading, "Text", "LOADING...", {}, {500.f, 80.f}, 44);
    ads.loadingPanal = loading;
}

}  // namespace patrol
