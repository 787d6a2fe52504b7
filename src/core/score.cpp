#include "score.h"

#include <stdexcept>

namespace score {

const std::array<TStatement, kStatementCount> Statements{{
    {1, "Crashes (don't lie!)", 500, 0},
    {2, "Doesn't start (you'll get points here! )", 200, 0},
    {3, "Has its own opening book (you're a genius!)", 0, 100},
    {4, "Is a proven clone (you wanna top the chart, don't you?)", 100, 0},
    {5, "Has been proven not to be a clone", 0, 50},
    {6, "Är svensk, du jävla gris! (don't check if you don't understand)", 0, 10},
    {7, "Loses on time (check this if it took you more than 2s to read)", 75, 0},
    {8, "Loses on time in 1min games ", 5, 0},
    {9, "You don't like your own program (Quib loves that!)", 60, 0},
    {10, "SMP (Multi-CPUs)", 0, 20},
    {11, "Multi-PV", 0, 20},
    {12, "Bitbases for endings", 0, 20},
    {13, "Both UCI and WB protocol", 0, 20},
    {14, "Doesn't run on a Pentium I CPU", 50, 0},
    {15, "displays a wrong version number", 30, 0},
    {16, "Is not WB 3 compliant (Pokke ding!)", 15, 0},
    {17, "Doesn't play WB variants", 25, 0},
    {18, "Play illegal moves (or can play checkers)", 55, 0},
    {19, "Can not play as Black", 35, 0},
    {20, "Can not even play as White (haha!)", 35, 0},
    {21, "Can't give mate in one", 25, 0},
    {22, "Doesn't exit from memory", 15, 0},
    {23, "Steals opponent's CPU cycles", 20, 0},
    {24, "Has no known author", 15, 0},
    {25, "Obfuscates informations (nps, depth...)", 30, 0},
    {26, "Is not publicly released (you'll get hanged for that!)", 25, 0},
    {27, "Is much too memory hungry (Quib won't even run your cr*p)", 35, 0},
    {28, "Who the heck is Quib, anyway?", 15, 0},
    {29, "Ponder Mode", 0, 20},
}};

const TStatement& StatementFor(int number) {
    if (number < 1 || number > kStatementCount) {
        throw std::out_of_range("check-box number out of 1..29");
    }
    return Statements[static_cast<std::size_t>(number - 1)];
}

namespace {

constexpr std::size_t kLongestEloText = 255;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The digit's value, or a value no base reaches when `c` is no digit.
std::uint32_t DigitValue(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
    if (c >= 'A' && c <= 'F') return static_cast<std::uint32_t>(c - 'A' + 10);
    if (c >= 'a' && c <= 'f') return static_cast<std::uint32_t>(c - 'a' + 10);
    return 99;
}

struct TVerdictBand {
    std::int32_t Below;
    std::string_view Verdict;
};

constexpr std::array<TVerdictBand, 11> kVerdictBands{{
    {200, "You engine totally not sucks, dude! :("},
    {500, "With some efforts you could climb up the Quib chart!"},
    {750, "Don't waste your talent with not being sucky!"},
    {1000, "Come on, improve your lousyness!"},
    {1250, "That's taking good shape"},
    {1500, "Now pigs can fly!"},
    {1750, "An impressive ranking, for sure!"},
    {2000, "We have a champion, here!"},
    {2200, "Excellent result, send it to Quib!"},
    {2400, "You should enter lousiness tournaments now!"},
    {2600, "You're a Grand Master of lousyness!"},
}};
constexpr std::string_view kTopVerdict = "Your engine excells att sucking, well done!";

constexpr std::int32_t kCloneBonus = 50;
constexpr std::int32_t kColourBonus = 50;

}  // namespace

std::int32_t ReadEloValue(std::string_view text) {
    if (text.size() > kLongestEloText) return 0;

    std::size_t at = 0;
    while (at < text.size() && IsBlank(text[at])) ++at;

    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }

    std::uint32_t base = 10;
    if (at < text.size()) {
        const char prefix = text[at];
        if (prefix == '$' || prefix == 'x' || prefix == 'X') {
            base = 16;
            ++at;
        } else if (prefix == '%') {
            base = 2;
            ++at;
        } else if (prefix == '&') {
            base = 8;
            ++at;
        } else if (prefix == '0' && at + 1 < text.size() &&
                   (text[at + 1] == 'x' || text[at + 1] == 'X')) {
            base = 16;
            at += 2;
        }
    }

    // Leading zeros go, but never the last character.
    while (at + 1 < text.size() && text[at] == '0') ++at;
    if (at == text.size()) return 0;

    // Base 10 allows one more when negative, so that the lowest 32-bit value reads.
    const std::uint64_t limit = base != 10 ? 0xFFFFFFFFu : negative ? 2147483648u : 2147483647u;
    std::uint64_t magnitude = 0;
    for (; at < text.size() && text[at] != '\0'; ++at) {
        const std::uint32_t digit = DigitValue(text[at]);
        if (digit >= base) return 0;
        magnitude = magnitude * base + digit;
        if (magnitude > limit) return 0;
    }

    auto bits = static_cast<std::uint32_t>(magnitude);
    if (negative) bits = 0u - bits;
    // Two's complement, which C++20 defines and every C++17 compiler does already.
    return static_cast<std::int32_t>(bits);
}

std::int32_t EloPoints(std::int32_t elo) {
    if (elo > 3000) return 1;
    if (elo < 1) return 1000;
    return (3000 - elo) / 2;
}

std::int32_t ScoreAnswerSheet(const TAnswerSheet& sheet) {
    std::int32_t total = EloPoints(ReadEloValue(sheet.EloText));
    for (const TStatement& statement : Statements) {
        total +=
            sheet.Checked[statement.Number] ? statement.PointsTicked : statement.PointsNotTicked;
    }
    if (sheet.Checked[4] && sheet.Checked[5]) total += kCloneBonus;
    if (sheet.Checked[19] && sheet.Checked[20]) total += kColourBonus;
    return total;
}

std::string_view VerdictFor(std::int32_t total) {
    for (const TVerdictBand& band : kVerdictBands) {
        if (total < band.Below) return band.Verdict;
    }
    return kTopVerdict;
}

std::string ResultSentence(std::string_view engineName, std::int32_t total) {
    std::string sentence(engineName.empty() ? std::string_view("Your engine") : engineName);
    sentence += " scored ";
    sentence += std::to_string(total);
    sentence += " Quib Points!";
    return sentence;
}

std::string_view ResultButtonCaption(std::int32_t total) {
    if (total < 1000) return "That sucks! :(";
    if (total < 2000) return "Whoohoo!";
    return "I rule! :D";
}

}  // namespace score
