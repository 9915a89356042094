/*
 * Builds two full-screen overlays, the options and the controls help, each a scrim panel with a
 * box on its own high-sorted canvas. AddOptionsScreen puts an OptionsScreen component on its
 * panel, then hands it the tabs, pages, value texts and hint as they are made, while the buttons
 * are bound to its operations by name. AddControlsPage closes without such a component: its button
 * hides the panel directly. Its columns come from AddControlColumns, which can also fill another
 * box of the same size. Both panels are left inactive until something activates them.
 */
#include "scenes/Overlays.h"

#include <string>

#include "menus/ControlsPage.h"
#include "menus/OptionsScreen.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "scenes/UiBuilder.h"

namespace patrol {

namespace {

constexpr int kOverlaySortingOrder = 40;  // over every panel a scene has
constexpr Color kScrim{0.f, 0.f, 0.f, 0.7f};
constexpr Color kBox{0.08f, 0.12f, 0.24f, 0.98f};
constexpr Color kRowButton{0.13f, 0.35f, 0.75f, 1.f};
constexpr Vector2 kBoxSize{kOverlayBoxWidth, kOverlayBoxHeight};
constexpr Vector2 kTitlePosition{0.f, 296.f};
constexpr Vector2 kTitleSize{600.f, 80.f};  // room for the largest text size
constexpr float kTabsY = 236.f;
constexpr Vector2 kTabSize{210.f, 56.f};
constexpr float kTabSpacing = 226.f;
constexpr float kFirstRowY = 160.f;
constexpr float kRowHeight = 50.f;
// Eight rows fill a column: the last is centred at 160 - 7 * 50 = -190 and ends at -215, just
// above the hint line, whose top is at -218.
constexpr int kRowsPerColumn = 8;
constexpr float kOneColumnWidth = 860.f;
// Centred at -290 and 290, two columns of this width span -570 to -10 and 10 to 570, inside the
// box's half width of 600.
constexpr float kTwoColumnWidth = 560.f;
constexpr float kTwoColumnX = 290.f;  // column centres either side of the middle
constexpr Vector2 kSmallButton{56.f, 44.f};
constexpr Vector2 kCloseSize{220.f, 62.f};
constexpr Vector2 kClosePosition{460.f, -292.f};
constexpr Vector2 kResetPosition{-420.f, -292.f};
constexpr Vector2 kResetSize{300.f, 62.f};
constexpr Vector2 kHintPosition{0.f, -240.f};
constexpr int kLabelFont = 22;
constexpr int kButtonFont = 22;

// In page order, since entry p captions tab p. The text also goes into object names ("TabSOUND",
// "PageSOUND"), so a changed caption renames those objects. A page without an entry would leave a
// null pointer here, which must not reach the string joins below.
constexpr const char* kTabCaptions[OptionsScreen::kPages] = {"SOUND", "DISPLAY", "KEYBOARD",
                                                             "CONTROLLER", "ASSISTS"};

// Leaves the button as it is when it has no "Text" child or that child has no Text component.
void CaptionSize(SceneObject& button, int size) {
    if (SceneObject* caption = button.FindChild("Text"))
        if (auto* text = caption->GetComponent<Text>()) text->fontSize = size;
}

// `op` names an operation of `screen` and `id` is the argument it gets: the page index for a tab,
// the line's id for a row's button. The operation is plain text, so a misspelt one still compiles.
SceneObject& SmallButton(Scene& s, SceneObject& parent, const std::string& name,
                         const char* caption, Vector2 at, Vector2 size, OptionsScreen& screen,
                         const char* op, int id) {
    SceneObject& b = ui::ButtonObject(s, parent, name, caption, at, size, kRowButton);
    CaptionSize(b, kButtonFont);
    ui::Bind(b, screen, op, id);
    return b;
}

// One line: its label on the left, then < value > or value CHANGE.
Text& AddLine(Scene& s, SceneObject& page, OptionsScreen& screen, const OptionLine& line,
              Vector2 centre, float width) {
    // The parts are placed rightwards from this edge, mostly by shares of `width`, so the same
    // code serves the wide and the narrow column.
    const float left = centre.x - width * 0.5f;
    const std::string id = std::to_string(line.id);
    const bool binding = line.kind == OptionLine::Kind::Key || line.kind == OptionLine::Kind::Pad;
    const float labelWidth = width * (binding ? 0.44f : 0.48f);
    ui::Label(s, page, "Label" + id, line.label, {left + labelWidth * 0.5f, centre.y},
              {labelWidth, kRowHeight}, kLabelFont);
    if (binding) {
        const float valueWidth = width * 0.26f;
        const float valueX = left + labelWidth + valueWidth * 0.5f;
        // The button takes the rest of the row, stopping 8 short of its end: at width 560 that is
        // 560 - 246.4 - 145.6 - 8 = 160.
        const float buttonWidth = width - labelWidth - valueWidth - 8.f;
        SmallButton(s, page, "Rebind" + id, "CHANGE",
                    {left + labelWidth + valueWidth + buttonWidth * 0.5f, centre.y},
                    {buttonWidth, kSmallButton.y}, screen, "Rebind", line.id);
        return *ui::Label(s, page, "Value" + id, "", {valueX, centre.y}, {valueWidth, kRowHeight},
                          kLabelFont)
                    .GetComponent<Text>();
    }
    // Label, value and both fixed-size buttons must fit the narrow column too: 268.8 + 56 + 168 +
    // 56 = 548.8 of 560. Larger shares would push > out of the row.
    const float valueWidth = width * 0.3f;
    const float valueX = left + labelWidth + kSmallButton.x + valueWidth * 0.5f;
    SmallButton(s, page, "Less" + id, "<", {left + labelWidth + kSmallButton.x * 0.5f, centre.y},
                kSmallButton, screen, "Less", line.id);
    SmallButton(s, page, "More" + id, ">",
                {valueX + valueWidth * 0.5f + kSmallButton.x * 0.5f, centre.y}, kSmallButton,
                screen, "More", line.id);
    return *ui::Label(s, page, "Value" + id, "", {valueX, centre.y}, {valueWidth, kRowHeight},
                      kLabelFont)
                .GetComponent<Text>();
}

}  // namespace

OptionsScreen& AddOptionsScreen(Scene& s) {
    SceneObject& canvas = ui::Canvas(s, "OptionsCanvas", kOverlaySortingOrder);
    SceneObject& panel = ui::Panel(s, canvas, "OptionsPanel", {},
                                   {Canvas::kReferenceWidth, Canvas::kReferenceHeight}, kScrim);
    // Added before the tabs and rows because their buttons bind to it as they are made.
    auto& screen = panel.AddComponent<OptionsScreen>();
    screen.panel = panel;
    SceneObject& box = ui::Panel(s, panel, "OptionsBox", {}, kBoxSize, kBox);
    ui::Label(s, box, "Title", "OPTIONS", kTitlePosition, kTitleSize, 40);

    for (int p = 0; p < OptionsScreen::kPages; ++p) {
        // Subtracting 2 centres five tabs, from -452 to 452; another number of pages needs another
        // offset.
        const float x = kTabSpacing * (static_cast<float>(p) - 2.f);
        SceneObject& tab =
            SmallButton(s, box, std::string("Tab") + kTabCaptions[p], kTabCaptions[p], {x, kTabsY},
                        kTabSize, screen, "ShowPage", p);
        screen.tabs.emplace_back(tab);
        // Tabs and pages are added in step, so index p means the same page in both lists.
        screen.pages.emplace_back(ui::Group(s, box, std::string("Page") + kTabCaptions[p]));
    }
    // Lines are counted per page first, since a line's column and width depend on how many its
    // page has in total.
    int count[OptionsScreen::kPages] = {};
    for (const OptionLine& line : OptionsScreen::Lines()) ++count[line.page];
    int placed[OptionsScreen::kPages] = {};
    for (const OptionLine& line : OptionsScreen::Lines()) {
        const int row = placed[line.page]++;
        const bool two = count[line.page] > kRowsPerColumn;
        // Rounded up, so the left column takes the odd line: 11 lines give 6 and 5, and row 6
        // starts the right column at the top. More than 16 lines would make a ninth row at y -240,
        // on top of the hint.
        const int perColumn = two ? (count[line.page] + 1) / 2 : kRowsPerColumn;
        const float x = two ? (row < perColumn ? -kTwoColumnX : kTwoColumnX) : 0.f;
        const float y = kFirstRowY - kRowHeight * static_cast<float>(row % perColumn);
        SceneObject& page = *screen.pages[static_cast<std::size_t>(line.page)];
        // Values are added in the order of Lines(), across all pages, so values[i] belongs to line
        // i of that list and not to a row on a page.
        screen.values.emplace_back(
            AddLine(s, page, screen, line, {x, y}, two ? kTwoColumnWidth : kOneColumnWidth));
    }
    // Each button is a child of its page and so is shown and hidden with it. Both have the same
    // object name, so a search by name has to start from the page.
    for (int p : {OptionsScreen::Keyboard, OptionsScreen::Controller}) {
        SceneObject& reset =
            ui::ButtonObject(s, *screen.pages[static_cast<std::size_t>(p)], "ResetControls",
                             "RESET TO DEFAULTS", kResetPosition, kResetSize, kRowButton);
        CaptionSize(reset, kButtonFont);
        ui::Bind(reset, screen, "ResetControls");
    }
    screen.hint = *ui::Label(s, box, "Hint", "", kHintPosition, {1000.f, 44.f}, kLabelFont)
                       .GetComponent<Text>();
    SceneObject& close =
        ui::ButtonObject(s, box, "OptionsClose", "CLOSE", kClosePosition, kCloseSize, kRowButton);
    ui::Bind(close, screen, "Close");
    panel.SetActive(false);
    return screen;
}

void AddControlColumns(Scene& s, SceneObject& box) {
    auto& page = box.AddComponent<ControlsPage>();
    for (int v = 0; v < ControlsPage::kVehicles; ++v) {
        // Centres at -390, 0 and 390 leave 10 between columns 380 wide; the offset of 1 assumes
        // three vehicles.
        const float x = 390.f * (static_cast<float>(v) - 1.f);
        page.columns[v] =
            *ui::Label(s, box, "Column" + std::to_string(v), "", {x, -20.f}, {380.f, 470.f}, 16)
                 .GetComponent<Text>();
        page.columns[v]->alignTop = true;  // the three headings on one line
    }
}

SceneObject& AddControlsPage(Scene& s, const char* intro) {
    SceneObject& canvas = ui::Canvas(s, "ControlsCanvas", kOverlaySortingOrder);
    SceneObject& panel = ui::Panel(s, canvas, "ControlsPanel", {},
                                   {Canvas::kReferenceWidth, Canvas::kReferenceHeight}, kScrim);
    SceneObject& box = ui::Panel(s, panel, "ControlsBox", {}, kBoxSize, kBox);
    ui::Label(s, box, "Title", "HOW TO PLAY", kTitlePosition, kTitleSize, 40);
    ui::Label(s, box, "Intro", intro, {0.f, 240.f}, {1140.f, 60.f}, 20);
    AddControlColumns(s, box);
    SceneObject& close =
        ui::ButtonObject(s, box, "ControlsClose", "CLOSE", kClosePosition, kCloseSize, kRowButton);
    // The listener outlives this function, so it holds a Ref to the panel and tests it on each
    // press.
    Ref<SceneObject> panelRef(panel);
    close.GetComponent<Button>()->listeners.push_back([panelRef] {
        if (panelRef) panelRef->SetActive(false);
    });
    panel.SetActive(false);
    return panel;
}

}  // namespace patrol
