/*
 * Checks that encrypted privacy texts in an assets folder reach the screen, and that failures
 * leave old content in place. The fixture writes the pass phrase file and the settings, and each
 * test then stores its own cipher text and loads a scene whose components read it. The panel
 * component keeps its text in the static result, with check beside it, so several tests depend on
 * whether a load happens in the same process or after a relaunch. The last test drives the getter
 * component, which keeps its own static text and also loads a splash picture.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>

#include "platform/Settings.h"
#include "platform/Texture.h"
#include "platform/Ui.h"
#include "services/AGameUtils.h"
#include "services/PrivacyTextGetter.h"
#include "services/Privacy_PolicyUIText.h"
#include "services/StringCipher.h"
#include "tests/services/ServiceFixture.h"

namespace patrol {
namespace {

constexpr const char* kPassPhrase = "Tq6sOs8fAm4wMc5p";
const std::string kPolicy =
    "Politique de confidentialit\u00e9 \u2013 Datenschutz f\u00fcr \u00c4rzte \u2713 "
    "\u65e5\u672c\u8a9e \U0001F693\nSecond line.";

// Privacy texts read from a temporary assets folder with the identifier "abc".
class Privacy_PolicyUITextTest : public test::ServiceFixture {
protected:
    // Created anew for each test along with the fixture object, so no text file carries over from
    // one test to the next.
    test::TempDir assets;

    void SetUp() override {
        Launch(assets.Path());
        // The file ends in a line break but Encrypted uses the bare phrase, so the texts decrypt
        // only if the reader drops that line break.
        WriteFile(assets.Path() / AGameUtils::kPassPhraseFile, std::string(kPassPhrase) + "\n");
        Settings::SetString("GameId", "abc");
        // The value 1 stands for consent given; the start screen test sets it to 0 to make the
        // panel read the file.
        Settings::SetInt("ConsentAd", 1);
    }
    // The name is the GameId setting followed by a fixed ending, so this must change together with
    // the "abc" in SetUp.
    std::filesystem::path TextFile() const { return assets.Path() / "abcUserContent.txt"; }
    // With a fixed salt and vector, so a damaged copy fails the same way on every run.
    static std::string Encrypted(const std::string& text, const std::string& phrase = kPassPhrase) {
        std::array<std::uint8_t, StringCipher::kSaltSize> salt{};
        std::array<std::uint8_t, StringCipher::kVectorSize> vector{};
        // One loop fills both arrays, so the vector must be at least as long as the salt. The salt
        // starts 1, 8, 15 and the vector 255, 252, 249.
        for (std::size_t i = 0; i < salt.size(); ++i) {
            salt[i] = static_cast<std::uint8_t>(i * 7 + 1);
            vector[i] = static_cast<std::uint8_t>(255 - i * 3);
        }
        auto cipher = StringCipher::TryEncrypt(text, phrase, salt, vector);
        // A fatal assertion cannot be used in a function that returns a value, so a failure is
        // recorded here and the caller goes on with an empty text.
        EXPECT_TRUE(cipher) << cipher.Error();
        return cipher ? cipher.Value() : std::string();
    }

    // A privacy panel with two texts that show "previous" until the policy arrives.
    std::vector<Text*> LoadPanel(int buildIndex) {
        std::vector<Text*> texts;
        // The scene owns the Text objects. The returned pointers are good only while this scene is
        // loaded, so a test that loads a second panel must use the new list.
        LoadScene(
            [&](Scene& s) {
                SceneObject& panel = s.CreateObject("PrivacyPanel");
                auto& privacy = panel.AddComponent<Privacy_PolicyUIText>();
                for (const char* name : {"Body", "Footer"}) {
                    Text& t = s.CreateObject(name, &panel).AddComponent<Text>();
                    t.text = "previous";
                    privacy.privacyUI.push_back(&t);
                    texts.push_back(&t);
                }
            },
            buildIndex, "Panel" + std::to_string(buildIndex));
        // The build index is also part of the scene name, so LoadPanel(1) and LoadPanel(2) make
        // two scenes, "Panel1" and "Panel2".
        return texts;
    }
};

TEST_F(Privacy_PolicyUITextTest, ShowsTheDecryptedTextOnEveryTextOfThePanel) {
    WriteFile(TextFile(), Encrypted(kPolicy));
    const auto texts = LoadPanel(1);
    // The policy mixes two-, three- and four-byte characters with a line break, so a byte lost or
    // converted on the way shows up here.
    for (Text* t : texts) EXPECT_EQ(t->text, kPolicy);
    EXPECT_EQ(Privacy_PolicyUIText::result.value, kPolicy);
}

TEST_F(Privacy_PolicyUITextTest, UnreadableTextsLeaveThePanelAsItWasAndAreLogged) {
    const std::string good = Encrypted(kPolicy);
    struct Row {
        const char* name;
        std::function<void(const std::filesystem::path&)> prepare;
        const char* logged;
    };
    // Each row spoils the good file in one way. The cut one keeps 80 characters, which is valid
    // Base64 for 60 bytes and so ends before the 64 bytes of salt and vector are complete.
    const Row rows[] = {
        {"wrong pass phrase",
         [&](const auto& f) { WriteFile(f, Encrypted(kPolicy, "another-phrase-1")); },
         "cannot be decrypted"},
        {"not Base64", [&](const auto& f) { WriteFile(f, "%%% not base64 %%%"); },
         "cannot be decrypted"},
        {"cut short", [&](const auto& f) { WriteFile(f, good.substr(0, 80)); },
         "cannot be decrypted"},
        {"last block damaged",
         [&](const auto& f) {
             std::string damaged = good;
             const std::size_t at = damaged.size() - 8;  // inside the final cipher block
             // Swapping between two letters of the Base64 alphabet guarantees a real change that
             // still decodes, so the failure comes from the decryption.
             damaged[at] = damaged[at] == 'A' ? 'B' : 'A';
             WriteFile(f, damaged);
         },
         "cannot be decrypted"},
        {"missing file", [](const auto& f) { std::filesystem::remove(f); }, "filenotfound"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The relaunch drops the text and flags held by the process; without it a row could show
        // what an earlier one left behind.
        Launch(assets.Path());
        Settings::SetString("GameId", "abc");
        // The good file is put back first, so that each row starts from the same state and the
        // last row has a file to remove.
        WriteFile(TextFile(), good);
        row.prepare(TextFile());
        const auto texts = LoadPanel(1);
        for (Text* t : texts) EXPECT_EQ(t->text, "previous");
        EXPECT_EQ(Privacy_PolicyUIText::result.value, "") << "the file text is never kept";
        EXPECT_TRUE(LogHas(row.logged));
        for (const auto& line : engine->Log().Lines()) {
            EXPECT_EQ(line.text.find(kPassPhrase), std::string::npos) << line.text;
            // The first 40 Base64 characters hold 30 bytes, all from the fixed salt. They
            // therefore also match the file made with the other pass phrase, not just the good
            // one.
            EXPECT_EQ(line.text.find(good.substr(0, 40)), std::string::npos) << line.text;
        }
    }
}

TEST_F(Privacy_PolicyUITextTest, TheFileIsReadOncePerProcessAndLaterPanelsShowTheCache) {
    WriteFile(TextFile(), Encrypted(kPolicy));
    LoadPanel(1);
    // A changed file must not reach the second panel: it is not read again.
    WriteFile(TextFile(), Encrypted("a later text"));
    const auto second = LoadPanel(2);
    for (Text* t : second) EXPECT_EQ(t->text, kPolicy);
}

TEST_F(Privacy_PolicyUITextTest, StartScreenReadsOnlyWhileConsentIsAskedFor) {
    WriteFile(TextFile(), Encrypted(kPolicy));
    // This load must leave check unset, because the second load in the same process still has to
    // read the file.
    auto texts = LoadPanel(0);  // consent given: nothing happens on the start screen
    EXPECT_EQ(texts[0]->text, "previous");
    EXPECT_FALSE(Privacy_PolicyUIText::check.value);

    Settings::SetInt("ConsentAd", 0);
    texts = LoadPanel(0);
    EXPECT_EQ(texts[0]->text, kPolicy);
    EXPECT_TRUE(Privacy_PolicyUIText::check.value);
}

TEST_F(Privacy_PolicyUITextTest, PrivacyEndLogs) {
    LoadPanel(1);
    // Takes away the lines logged while the panel loaded, so the exact comparison below sees just
    // the line of the operation.
    engine->Log().TakeNew();
    ActiveScene().FindFirst<Privacy_PolicyUIText>()->CallOperation("PrivacyEnd");
    EXPECT_EQ(LogTexts(), std::vector<std::string>{"PrivacyEnd"});
}

TEST_F(Privacy_PolicyUITextTest, GetterKeepsTheTextAndPutsTheSplashOnItsImage) {
    std::filesystem::copy_file(test::kShippedAssets / "patrolhaulUserSplash.jpg",
                               assets.Path() / "abcUserSplash.jpg");
    WriteFile(TextFile(), Encrypted(kPolicy));
    PrivacyTextGetter* getter = nullptr;
    Image* splash = nullptr;
    LoadScene(
        [&](Scene& s) {
            getter = &s.CreateObject("Getter").AddComponent<PrivacyTextGetter>();
            SceneObject& image = s.CreateObject("Splash");
            splash = &image.AddComponent<Image>();
            // Starts disabled so that the later check proves the getter switched the image on.
            splash->SetEnabled(false);
            getter->G_loadingsplash = image;
        },
        3);
    getter->onloadprivacycontent();
    EXPECT_EQ(PrivacyTextGetter::privacy_Content.value, kPolicy);
    EXPECT_EQ(getter->imagePath, "file:///" + assets.Path().string() + "/abcUserSplash.jpg");
    // Must stop the test on null, since the picture is dereferenced below.
    ASSERT_NE(getter->tempaddsprite, nullptr);
    EXPECT_EQ(splash->picture, getter->tempaddsprite);
    EXPECT_TRUE(splash->Enabled());
    EXPECT_EQ(getter->tempaddsprite->pixelsPerUnit, 128.f);

    // A text that cannot be decrypted keeps the one read before.
    WriteFile(TextFile(), Encrypted("other", "another-phrase-1"));
    getter->onloadprivacycontent();
    EXPECT_EQ(PrivacyTextGetter::privacy_Content.value, kPolicy);
}

}  // namespace
}  // namespace patrol
