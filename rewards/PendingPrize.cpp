/*
 * Converts owed prizes between a list of parts and the one-line text kept in the settings. Parse
 * splits at semicolons and hands each trimmed piece to ParsePart, which tries the operation names
 * first and then a name with an amount. Format writes the same form back. Both directions use the
 * kAmounts table, so a new amount kind needs an entry there.
 */
#include "rewards/PendingPrize.h"

#include <array>
#include <charconv>

namespace patrol::pending_prize {

namespace {

constexpr std::array<std::string_view, 4> kOperations = {"OnWinCoins", "OnWinDiamonds",
                                                         "OnWin10Diamonds", "OnWinGems"};

struct Named {
    std::string_view name;
    PrizePart::Kind kind;
};
constexpr std::array<Named, 4> kAmounts = {{{"Coins", PrizePart::Kind::Coins},
                                            {"Diamonds", PrizePart::Kind::Diamonds},
                                            {"Gems", PrizePart::Kind::Gems},
                                            {"Refund", PrizePart::Kind::Refund}}};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::optional<PrizePart> ParsePart(std::string_view part) {
    if (IsPrizeOperation(part)) return PrizePart{PrizePart::Kind::Operation, 0, std::string(part)};
    const auto space = part.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view name = part.substr(0, space);
    const std::string_view number = part.substr(space + 1);
    int amount = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), amount);
    // The whole rest must be a number from 0 to kMaxAmount: "Coins 5x", "Coins -1" and a value too
    // large for int are all refused.
    if (ec != std::errc() || end != number.data() + number.size() || amount < 0 ||
        amount > kMaxAmount)
        return std::nullopt;
    for (const Named& n : kAmounts)
        if (n.name == name) return PrizePart{n.kind, amount, {}};
    return std::nullopt;
}

std::string_view NameOf(PrizePart::Kind kind) {
    for (const Named& n : kAmounts)
        if (n.kind == kind) return n.name;
    return {};
}

}  // namespace

bool IsPrizeOperation(std::string_view name) {
    for (std::string_view op : kOperations)
        if (op == name) return true;
    return false;
}

std::optional<std::vector<PrizePart>> Parse(std::string_view text) {
    std::vector<PrizePart> parts;
    if (Trim(text).empty()) return parts;
    while (true) {
        const auto semicolon = text.find(';');
        const std::optional<PrizePart> part = ParsePart(Trim(text.substr(0, semicolon)));
        // One bad part rejects the whole text, so no partial prize comes out; "Coins 5;" fails
        // too, as an empty part follows the semicolon.
        if (!part) return std::nullopt;
        parts.push_back(*part);
        if (semicolon == std::string_view::npos) return parts;
        text.remove_prefix(semicolon + 1);
    }
}

// Amounts are written unchecked, so they must lie within 0 to kMaxAmount for Parse to read them
// back.
std::string Format(const std::vector<PrizePart>& parts) {
    std::string out;
    for (const PrizePart& p : parts) {
        if (!out.empty()) out += "; ";
        if (p.kind == PrizePart::Kind::Operation)
            out += p.operation;
        else
            out += std::string(NameOf(p.kind)) + " " + std::to_string(p.amount);
    }
    return out;
}

}  // namespace patrol::pending_prize
