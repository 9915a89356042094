/*
 * Checks how file addresses become local paths, how a fetch reports success or failure, and how
 * fetched bytes become a texture. The texture test feeds the data of a successful fetch to
 * LoadImage, so it depends on the shipped splash picture being readable.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/Texture.h"
#include "platform/WebRequest.h"
#include "tests/services/ServiceFixture.h"

namespace patrol {
namespace {

TEST(WebRequestTest, FileAddressesNameLocalPaths) {
    struct Row {
        const char* address;
        std::optional<std::string> path;
    };
    // Three or four slashes give the same absolute path; a host part, another scheme or a bare
    // path gives no path at all.
    const Row rows[] = {
        {"file:////srv/assets/a.jpg", "/srv/assets/a.jpg"},
        {"file:///srv/assets/a.jpg", "/srv/assets/a.jpg"},
        {"file:///", "/"},
        {"https://example.org/a.jpg", std::nullopt},
        {"/srv/assets/a.jpg", std::nullopt},
        {"file://host/a.jpg", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.address);
        const auto path = WebRequest::LocalPath(row.address);
        // Must stop the test on a mismatch, because the comparison below dereferences row.path
        // whenever path holds a value.
        ASSERT_EQ(path.has_value(), row.path.has_value());
        if (path) {
            EXPECT_EQ(path->string(), *row.path);
        }
    }
}

TEST(WebRequestTest, FetchesFilesAndSaysWhyNot) {
    test::TempDir dir;
    const auto file = dir.Path() / "x.txt";
    { std::ofstream(file) << "hello"; }
    const WebRequest ok = WebRequest::Get("file:///" + file.string());
    EXPECT_TRUE(ok.Succeeded()) << ok.error;
    EXPECT_EQ(ok.Text(), "hello");

    const WebRequest missing = WebRequest::Get("file:///" + (dir.Path() / "none.jpg").string());
    EXPECT_FALSE(missing.Succeeded());
    EXPECT_NE(missing.error.find("none.jpg"), std::string::npos);
    EXPECT_FALSE(WebRequest::Get("https://example.org/a.jpg").Succeeded());
    // A directory exists on disk but still counts as a failed fetch.
    EXPECT_FALSE(WebRequest::Get("file:///" + dir.Path().string()).Succeeded());
}

TEST(WebRequestTest, TexturesTakeThePicturesSizeOrStayAsTheyWere) {
    const WebRequest splash =
        WebRequest::Get("file:///" + (test::kShippedAssets / "patrolhaulUserSplash.jpg").string());
    ASSERT_TRUE(splash.Succeeded()) << splash.error;
    // Size and format differ from the picture's on purpose, so the checks show that LoadImage
    // replaces both.
    Texture texture(512, 512, Texture::Format::DXT1, false);
    ASSERT_TRUE(texture.LoadImage(splash.data));
    EXPECT_EQ(texture.width(), 1280);
    EXPECT_EQ(texture.height(), 720);
    EXPECT_EQ(texture.format(), Texture::Format::RGBA32);
    EXPECT_EQ(texture.Pixels().size(), 1280u * 720u * 4u);

    Texture untouched(512, 512, Texture::Format::DXT1, false);
    const std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'g'};
    std::string error;
    EXPECT_FALSE(untouched.LoadImage(junk, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(untouched.width(), 512);
    EXPECT_TRUE(untouched.Pixels().empty());
}

}  // namespace
}  // namespace patrol
