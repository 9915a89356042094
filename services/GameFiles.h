#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace patrol::GameFiles {

// The game's own files in the shipped-assets folder: the stored "GameId" directly followed by
// one of these suffixes.
inline constexpr std::string_view kSplash = "UserSplash.jpg";
inline constexpr std::string_view kConsentS1 = "ConsentS1.jpg";
inline constexpr std::string_view kConsentS2 = "ConsentS2.jpg";
inline constexpr std::string_view kPrivacyText = "UserContent.txt";

// An identifier that keeps file names inside the assets folder: no '/', no '\\', no "..".
bool IsSafeGameId(std::string_view id);

// The shipped-assets folder (absolute) + "/" + GameId + suffix; nullopt, with a log line, when
// the stored identifier would leave the folder.
std::optional<std::string> PathOf(std::string_view suffix);
// The same file as a picture address: "file:///" + PathOf(suffix).
std::optional<std::string> PictureAddressOf(std::string_view suffix);

}  // namespace patrol::GameFiles
