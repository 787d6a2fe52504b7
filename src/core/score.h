#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace score {

inline constexpr int kStatementCount = 29;

// One statement of the questionnaire and what it adds to the total.
struct TStatement {
    int Number;  // the check box's number, 1 to 29
    std::string_view Text;
    std::int32_t PointsTicked;
    std::int32_t PointsNotTicked;
};

// The 29 statements, in the order of their numbers: Statements[n - 1] has number n.
// NOLINTNEXTLINE(bugprone-dynamic-static-initializers): score.cpp's initialiser is a constant one
extern const std::array<TStatement, kStatementCount> Statements;

// The statement with check-box number `number` (1 to 29); throws std::out_of_range otherwise.
const TStatement& StatementFor(int number);

// The ticked states of the 29 boxes, indexed by check-box number (1 to 29).
class TCheckStates {
public:
    bool& operator[](int number) { return states_.at(IndexOf(number)); }
    bool operator[](int number) const { return states_.at(IndexOf(number)); }

private:
    // A number outside 1..29 maps past the end, so that at() throws std::out_of_range.
    static std::size_t IndexOf(int number) {
        return number >= 1 ? static_cast<std::size_t>(number - 1) : kStatementCount;
    }
    std::array<bool, kStatementCount> states_{};
};

// One filled questionnaire.
struct TAnswerSheet {
    std::string EngineName;  // as typed, UTF-8
    std::string EloText;     // as typed, UTF-8, not validated
    TCheckStates Checked;
};

// The whole number that `text` spells, or 0 when it spells none.
std::int32_t ReadEloValue(std::string_view text);

// The Elo rating's share of the total.
std::int32_t EloPoints(std::int32_t elo);

// The sheet's total of Quib Points, always within 0..kHighestTotal.
std::int32_t ScoreAnswerSheet(const TAnswerSheet& sheet);

inline constexpr std::int32_t kHighestTotal = 3174;

std::string_view VerdictFor(std::int32_t total);
std::string ResultSentence(std::string_view engineName, std::int32_t total);
std::string_view ResultButtonCaption(std::int32_t total);

}  // namespace score
