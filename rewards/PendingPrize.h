#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace patrol {

// What a paid turn owes the player between the moment it is charged and the moment it pays,
// kept in the stored settings so that a turn cut short (the game killed, the window closed,
// the scene left mid-spin) is still paid on the next visit of the reward scene.
//
// The stored text is one or more parts joined by "; ":
//   "Coins <n>", "Diamonds <n>", "Gems <n>"  a prize drawn with its amount; every turn is
//                                            decided when it is paid for and writes these
//   "Refund <n>"                             read only: an older save's price of a turn whose
//                                            result was not known when it was charged, paid
//                                            back in coins
//   "OnWinCoins", "OnWinDiamonds", "OnWin10Diamonds", "OnWinGems"
//                                            read only: an older save's prize that the wallet's
//                                            operation of that name draws and pays
// An empty text means nothing is owed. Beside it, "PendingTurn" holds the id of the turn that
// owes it and "PaidTurn" the id of the last turn paid, written with the payment, so a turn whose
// payment is already stored is never paid again.
struct PrizePart {
    enum class Kind { Coins, Diamonds, Gems, Refund, Operation };
    Kind kind = Kind::Coins;
    int amount = 0;         // for the amounts
    std::string operation;  // for Kind::Operation

    bool operator==(const PrizePart&) const = default;
};

namespace pending_prize {

inline constexpr int kMaxAmount = 1'000'000;  // more than any turn pays

// The parts of a stored text; nullopt when any part is not one of the forms above (an empty
// text is an empty list).
std::optional<std::vector<PrizePart>> Parse(std::string_view text);
std::string Format(const std::vector<PrizePart>& parts);

inline PrizePart Coins(int amount) {
    return {PrizePart::Kind::Coins, amount, {}};
}
inline PrizePart Diamonds(int amount) {
    return {PrizePart::Kind::Diamonds, amount, {}};
}
inline PrizePart Gems(int amount) {
    return {PrizePart::Kind::Gems, amount, {}};
}
// Whether `name` is one of the wallet's prize operations.
bool IsPrizeOperation(std::string_view name);

}  // namespace pending_prize

}  // namespace patrol
