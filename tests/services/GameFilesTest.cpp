/*
 * Checks how GameFiles builds paths from the stored "GameId" and how it refuses identifiers that
 * would lead out of the assets folder. A refusal yields an empty optional and one error line. The
 * last test follows a refusal into Privacy_PolicyUIText, which must keep its text unchanged.
 */
#include <gtest/gtest.h>

#include "platform/Settings.h"
#include "platform/Ui.h"
#include "services/GameFiles.h"
#include "services/Privacy_PolicyUIText.h"
#include "tests/services/ServiceFixture.h"

namespace patrol {
namespace {

class GameFilesTest : public test::ServiceFixture {
protected:
    test::TempDir assets;
    // An empty folder is enough, because building a path does not need the file to exist.
    void SetUp() override { Launch(assets.Path()); }
};

TEST_F(GameFilesTest, NamesAreTheFolderThenTheIdentifierThenTheSuffix) {
    Settings::SetString("GameId", "abc");
    const std::string folder = assets.Path().string();
    EXPECT_EQ(GameFiles::PathOf(GameFiles::kPrivacyText), folder + "/abcUserContent.txt");
    EXPECT_EQ(GameFiles::PathOf(GameFiles::kSplash), folder + "/abcUserSplash.jpg");
    EXPECT_EQ(GameFiles::PictureAddressOf(GameFiles::kConsentS1),
              "file:///" + folder + "/abcConsentS1.jpg");
    EXPECT_EQ(GameFiles::PathOf(GameFiles::kConsentS2), folder + "/abcConsentS2.jpg");
}

TEST_F(GameFilesTest, IdentifiersThatWouldLeaveTheFolderAreRefused) {
    struct Row {
        const char* id;
        bool allowed;
    };
    // Either kind of slash is refused, and so is ".." anywhere, even in "abc.." where no slash
    // follows. A single dot, a space and an empty identifier pass.
    const Row rows[] = {
        {"abc", true},     {"", true},       {"game.v2", true}, {"a b", true},
        {"../abc", false}, {"..", false},    {"a/b", false},    {"/etc/passwd", false},
        {"a\\b", false},   {"abc..", false}, {"x/../y", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        Settings::SetString("GameId", row.id);
        engine->Log().TakeNew();
        const auto path = GameFiles::PathOf(GameFiles::kPrivacyText);
        EXPECT_EQ(path.has_value(), row.allowed);
        EXPECT_EQ(GameFiles::IsSafeGameId(row.id), row.allowed);
        const auto errors = ErrorTexts();
        if (row.allowed) {
            EXPECT_TRUE(errors.empty());
        } else {
            // Exactly one error after both calls above means that PathOf reports the refusal and
            // IsSafeGameId adds no line. The assert also guards errors[0].
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find("refused"), std::string::npos) << errors[0];
        }
    }
}

TEST_F(GameFilesTest, RefusedIdentifierReadsNoFileAndLeavesTheTextAlone) {
    // A readable file one level above the assets folder, where "../" would reach.
    test::TempDir root;
    // With the assets one level down, "../leak" plus the suffix would resolve to the file written
    // into root below.
    const auto inner = root.Path() / "assets";
    std::filesystem::create_directories(inner);
    Launch(inner);
    WriteFile(root.Path() / "leakUserContent.txt", "not for the player");
    // Set before the scene loads, because the policy text is looked up while the scene starts.
    Settings::SetString("GameId", "../leak");
    Text* shown = nullptr;
    LoadScene(
        [&](Scene& s) {
            SceneObject& o = s.CreateObject("Privacy");
            shown = &o.AddComponent<Text>();
            shown->text = "before";
            o.AddComponent<Privacy_PolicyUIText>().privacyUI = {shown};
        },
        1);
    EXPECT_EQ(shown->text, "before");
    EXPECT_EQ(Privacy_PolicyUIText::result.value, "");
    EXPECT_TRUE(LogHas("refused"));
    EXPECT_FALSE(LogHas("filenotfound")) << "no read was tried";
}

}  // namespace
}  // namespace patrol
