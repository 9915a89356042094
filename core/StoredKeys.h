#pragma once

// The name of every key the game keeps in the stored settings, each written once. Save files
// and outside scripts read these exact strings: a key is never renamed, only added.
namespace patrol::StoredKey {

// Progress. The lock and current-level keys of mode 1 are the bare prefixes; modes 2 to 5
// append their digit (LevelProgress::KeysFor builds them).
inline constexpr char kMode[] = "Mode";                        // the mode picked last, 1 to 5
inline constexpr char kLevelLockPrefix[] = "LevelLock";        // highest unlocked level of a mode
inline constexpr char kCurrentLevelPrefix[] = "CurrentLevel";  // level picked last or advanced to

// The reward scene's wallet.
inline constexpr char kCoins[] = "Coins";
inline constexpr char kDiamonds[] = "Diamonds";
inline constexpr char kGems[] = "Gems";
inline constexpr char kFirstTime[] = "first_time";  // 1 once the reward scene has been opened
// What an unfinished turn still owes, and stored values that were not a prize (never paid).
inline constexpr char kPendingPrize[] = "PendingPrize";
inline constexpr char kPendingPrizeBroken[] = "PendingPrizeBroken";
// The id of the turn that owes PendingPrize, and of the last turn whose payment is stored.
inline constexpr char kPendingTurn[] = "PendingTurn";
inline constexpr char kPaidTurn[] = "PaidTurn";

// Stars and best time of each mission: the prefix, then the overall level number ("RunRecord13"
// = "2 45210": two stars, 45.21 s); values that did not read as a record, kept aside.
inline constexpr char kRunRecordPrefix[] = "RunRecord";
inline constexpr char kRunRecordBroken[] = "RunRecordBroken";

// Consent and the services.
inline constexpr char kConsentAd[] = "ConsentAd";              // 1 = advertising consent given
inline constexpr char kPersonalisedAds[] = "PersonalisedAds";  // 1 = personalised ads allowed
inline constexpr char kConsentValue[] = "ConsentValue";        // read by the analytics facade
inline constexpr char kGameId[] = "GameId";  // string: prefix of the consent and privacy files

}  // namespace patrol::StoredKey
