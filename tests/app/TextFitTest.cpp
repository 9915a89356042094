// How a text is fitted to its box: one line, shrunk, wrapped, wrapped smaller, or scrolled; and
// every text of every screen fitted with the game's own font at the largest text size.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "app/Game.h"
#include "app/desktop/TextFit.h"
#include "app/desktop/UiPainter.h"
#include "platform/Engine.h"
#include "platform/ProcessState.h"
#include "platform/SceneObject.h"
#include "platform/Ui.h"
#include "tests/support/EngineFixture.h"

namespace patrol {
namespace {

// A font whose glyph advances round up to whole pixels, as hinted ones do: a line at 30 px is
// wider than twice a line at 15 px, so a size scaled in proportion to fit can still overflow.
MeasureText RoundedFont(int glyphs) {
    return [glyphs](int px, int wrap) {
        const float advance = std::ceil(0.55f * static_cast<float>(px));
        const float width = advance * static_cast<float>(glyphs);
        const float lineHeight = std::round(1.2f * static_cast<float>(px));
        if (wrap == 0) return TextExtent{width, lineHeight};
        const int perLine = std::max(1, static_cast<int>(static_cast<float>(wrap) / advance));
        const int lines = (glyphs + perLine - 1) / perLine;
        return TextExtent{std::min(width, static_cast<float>(wrap)),
                          lineHeight * static_cast<float>(lines)};
    };
}

// Whether a layout reads whole in its box: a line across it (a twentieth wider is not seen: the
// box is drawn by nothing; its height may reach a tenth past it, the room above and below the
// letters), wrapped lines down it.
bool ReadsWhole(const TextLayout& l, TextExtent e, float boxWidth, float boxHeight) {
    if (l.wrap == 0) return e.width <= boxWidth * 1.05f + 1.f && e.height <= boxHeight * 1.1f + 1.f;
    return e.height <= boxHeight + 1.f;
}

TEST(TextFit, EachTextTakesTheFirstLayoutThatFits) {
    struct Case {
        const char* what;
        int glyphs;
        float boxWidth, boxHeight;
        bool oneLine, mayShrink;
        TextLayout expected;
        bool whole;
    };
    // 33 px (22 at 150 %), lines shrunk to 20 px at most, 14 px readable.
    const Case cases[] = {
        {"fits as it is", 10, 300.f, 50.f, true, true, {33, 0}, true},
        // 16 glyphs of 19 px = 304 px in 238: in proportion 25.8 px, which rounds to 26, 15 px a
        // glyph: 240, over the box; 25 px is 14 a glyph: 224.
        {"shrunk on one line", 16, 238.f, 50.f, true, true, {25, 0}, true},
        {"a line taller than its box is drawn smaller", 5, 300.f, 30.f, true, true, {27, 0}, true},
        {"too long to shrink: wrapped at its size", 30, 300.f, 90.f, true, true, {33, 300}, true},
        {"wrapped lines too tall: wrapped smaller", 30, 300.f, 50.f, true, true, {21, 300}, true},
        {"with line breaks: wrapped smaller", 30, 300.f, 50.f, false, true, {21, 300}, true},
        {"a label no size fits: one line at the readable size",
         40,
         300.f,
         20.f,
         true,
         true,
         {14, 0},
         false},
        {"no size fits with line breaks: wrapped, and it scrolls",
         200,
         300.f,
         50.f,
         false,
         true,
         {33, 300},
         false},
        {"a long text keeps its size and scrolls", 60, 300.f, 50.f, false, false, {33, 300}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MeasureText measure = RoundedFont(c.glyphs);
        const TextLayout got =
            FitText(measure, {33, 20, 14}, c.boxWidth, c.boxHeight, c.oneLine, c.mayShrink);
        EXPECT_EQ(got.px, c.expected.px);
        EXPECT_EQ(got.wrap, c.expected.wrap);
        EXPECT_EQ(ReadsWhole(got, measure(got.px, got.wrap), c.boxWidth, c.boxHeight), c.whole);
    }
}

class ScreenTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        if (!std::filesystem::exists(path) || TTF_Init() != 0) GTEST_SKIP() << "no font";
        fontPath = path;
    }
    void TearDown() override {
        for (auto& [size, font] : fonts) TTF_CloseFont(font);
        if (!fontPath.empty()) TTF_Quit();
        ResetProcess();
    }
    TTF_Font* Font(int px) {
        TTF_Font*& f = fonts[px];
        if (!f) f = TTF_OpenFont(fontPath.c_str(), px);
        return f;
    }
    MeasureText Measure(const std::string& text) {
        return [this, text](int px, int wrap) { return MeasureWithFont(Font(px), text, wrap); };
    }
    std::string fontPath;
    std::map<int, TTF_Font*> fonts;
};

// At 150 % every label, caption and title of the menus, the options screen and the controls page
// still reads whole inside its box: shrunk or wrapped, never cut off behind a scroll bar. Texts
// the screens fill later (values, times) are not built yet and are left out.
TEST_F(ScreenTextTest, EveryBuiltTextOfTheMenusFitsAtTheLargestTextSize) {
    test::TempDir dir;
    GameOptions o;
    o.dataDir = dir.Path();
    auto engine = StartGame(o);
    const float scale = 1.5f;
    for (const char* scene :
         {"Start", "PoliceMainMenu", "PoliceModeSelection", "PoliceLevelSelection", "SpinWheel"}) {
        engine->Scenes().LoadScene(scene);
        engine->RunFrames(2);
        for (const auto& object : engine->Scenes().Active()->Objects()) {
            const auto* text = object->GetComponent<Text>();
            const auto* rect = object->GetComponent<UiRect>();
            if (!text || !rect || text->text.empty() ||
                text->text.size() > UiPainter::kShrinkableChars)
                continue;
            const UiRect::Box box = rect->ScreenBox();
            const float w = box.max.x - box.min.x, h = box.max.y - box.min.y;
            if (w <= 1.f || h <= 1.f) continue;  // not laid out: a closed dialog
            const float rectScale = h / std::max(rect->size.y, 1.f);
            const float size = std::max(static_cast<float>(text->fontSize) * rectScale * scale,
                                        UiPainter::kMinTextPx);
            const MeasureText measure = Measure(text->text);
            const TextSizes sizes{
                static_cast<int>(std::lround(size)),
                static_cast<int>(std::lround(std::max(size * 0.6f, UiPainter::kMinTextPx))),
                static_cast<int>(UiPainter::kMinTextPx)};
            const TextLayout l =
                FitText(measure, sizes, w, h, text->text.find('\n') == std::string::npos, true);
            EXPECT_TRUE(ReadsWhole(l, measure(l.px, l.wrap), w, h))
                << scene << ": \"" << text->text << "\" in " << object->Name() << " (" << w << " x "
                << h << ") at " << l.px << " px, wrapped at " << l.wrap;
        }
    }
}

}  // namespace
}  // namespace patrol
