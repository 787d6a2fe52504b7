/*
 * Checks the scoring core with tables of hand-written rows and then by enumeration. The
 * parameterised suites follow the path of a score: Elo text to number, number to points, points
 * and ticked boxes to a total, and the total to its verdict, caption and sentence. Each row
 * carries a name for the test and a PrintTo for its failure messages. The statement rows come from
 * a separate expected table, so the core's own table is not compared with itself. The two closing
 * range tests build on each other: the first establishes which Elo points occur, the second adds
 * them to the enumerated statement sums and scores a sheet for each total from 0 to 3174.
 */
#include "core/score.h"
#include "expected/statements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Found by GoogleTest next to the statement's type.
namespace expected {
void PrintTo(const TStatement& row, std::ostream* out) {
    *out << "statement " << row.Number;
}
}  // namespace expected

namespace {

using namespace std::string_literals;

constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
// Counted from the expected table and not from the core, so the loops below do not take their
// bound from the code they test.
constexpr int kStatements = static_cast<int>(expected::Statements.size());

// Failure messages show NULs, tabs and non-ASCII bytes, which would otherwise vanish.
std::string Escaped(std::string_view text) {
    // Some rows hold a megabyte of blanks or a name of 100000 letters; the cut keeps their
    // messages readable, and the byte count at the end still tells the full length.
    constexpr std::size_t kShown = 48;
    std::string shown = "\"";
    for (const char c : text.substr(0, kShown)) {
        // A plain char may be signed: the byte C3 would then be negative, pass for a control
        // character and print as FFFFFFC3.
        const auto byte = static_cast<unsigned char>(c);
        // Quotes and backslashes are escaped too, so a backslash in the output always starts an
        // escape and a quote always ends the text.
        if (byte >= 32 && byte < 127 && c != '"' && c != '\\') {
            shown += c;
        } else {
            // Four characters such as \xC3 and the closing NUL.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            shown += hex;
        }
    }
    if (text.size() > kShown) shown += "...";
    return shown + "\" (" + std::to_string(text.size()) + " bytes)";
}

// Builds a sheet with just the given boxes ticked and the engine name left at its default. The
// numbers must lie within 1 to 29, as Checked throws for others.
score::TAnswerSheet SheetWith(std::string eloText, const std::vector<int>& ticked) {
    score::TAnswerSheet sheet;
    sheet.EloText = std::move(eloText);
    for (const int number : ticked) sheet.Checked[number] = true;
    return sheet;
}

// GoogleTest takes the row's name as the last part of the test's name. It must be unique within
// its instantiation and made of letters, digits or underscores, or the test program refuses to
// start.
template <typename Case>
std::string RowName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

struct EloCase {
    const char* name;
    // A std::string, not a C string, because some rows have NUL bytes within the text.
    std::string text;
    // 0 stands both for a true zero and for a text that is no number, so the row's name has to say
    // which is meant.
    std::int32_t value;
};

// Without it GoogleTest would print the row as a dump of the struct's raw bytes.
void PrintTo(const EloCase& row, std::ostream* out) {
    *out << Escaped(row.text);
}

class ReadEloValueTest : public ::testing::TestWithParam<EloCase> {};

TEST_P(ReadEloValueTest, ReadsTheTextByTheRule) {
    EXPECT_EQ(score::ReadEloValue(GetParam().text), GetParam().value)
        << "text: " << Escaped(GetParam().text);
}

// Pins the plain rule: spaces and tabs are skipped, then one optional sign, then digits up to the
// end; anything else makes the whole text 0 rather than yielding the digits read so far. Hence
// "25.5" gives 0, not 25. The non-breaking space row is written as two literals because a hex
// escape swallows the hex digits after it: "\xA05" would be one escape.
INSTANTIATE_TEST_SUITE_P(
    Decimal, ReadEloValueTest,
    ::testing::Values(
        EloCase{"PlainNumber", "2500", 2500}, EloCase{"SingleDigit", "7", 7},
        EloCase{"LeadingSpaceIsSkipped", " 2500", 2500},
        EloCase{"LeadingTabIsSkipped", "\t2500", 2500},
        EloCase{"MixedLeadingBlanksAreSkipped", " \t \t2500", 2500},
        EloCase{"PlusIsSkipped", "+2500", 2500}, EloCase{"MinusNegates", "-5", -5},
        EloCase{"BlanksBeforeTheSign", " \t-5", -5},
        EloCase{"BlankAfterTheSignIsNoNumber", "- 5", 0}, EloCase{"TwoSignsAreNoNumber", "+-5", 0},
        EloCase{"DoubleMinusIsNoNumber", "--5", 0}, EloCase{"TrailingBlankIsNoNumber", "2500 ", 0},
        EloCase{"DecimalPointIsNoNumber", "25.5", 0}, EloCase{"EmptyTextIsZero", "", 0},
        EloCase{"BlanksOnlyAreZero", " \t ", 0}, EloCase{"SignOnlyIsZero", "-", 0},
        EloCase{"PlusOnlyIsZero", "+", 0}, EloCase{"LettersAreNoNumber", "abc", 0},
        EloCase{"HexDigitIsNoDecimalDigit", "1a", 0}, EloCase{"NewlineIsNoBlank", "\n5", 0},
        EloCase{"CarriageReturnIsNoBlank", "\r5", 0},
        EloCase{"NonBreakingSpaceIsNoBlank",
                "\xC2\xA0"
                "5",
                0},
        EloCase{"NonAsciiByteIsNoDigit", "25\xC3\xA4", 0},
        EloCase{"HighByteAloneIsNoDigit", "\xFF", 0},
        EloCase{"FullWidthDigitsAreNoDigits", "\xEF\xBC\x95", 0}),
    RowName<EloCase>);

// A prefix picks the base: $, x, X, 0x or 0X for hexadecimal, % for binary, & for octal. It comes
// after the blanks and the sign, and needs at least one digit behind it. For example "-$9C4" is
// -(9*256 + 12*16 + 4) = -2500. In "00x10" the x no longer stands right after the first zero, so
// it is just a character that is no digit.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, ReadEloValueTest,
    ::testing::Values(
        EloCase{"DollarIsHex", "$9C4", 2500}, EloCase{"HexDigitsInLowerCase", "$9c4", 2500},
        EloCase{"SmallXIsHex", "x9C4", 2500}, EloCase{"CapitalXIsHex", "X9c4", 2500},
        EloCase{"ZeroSmallXIsHex", "0x9c4", 2500}, EloCase{"ZeroCapitalXIsHex", "0X9C4", 2500},
        EloCase{"AllHexDigits", "$aBcDeF", 0xABCDEF}, EloCase{"NegativeHex", "-$9C4", -2500},
        EloCase{"BlanksAndPlusBeforeHex", " +$10", 16}, EloCase{"HexLetterPastF", "$G", 0},
        EloCase{"DollarAloneIsZero", "$", 0}, EloCase{"ZeroXAloneIsZero", "0x", 0},
        EloCase{"XAloneIsZero", "x", 0}, EloCase{"MinusDollarAloneIsZero", "-$", 0},
        EloCase{"BlankAfterPrefixIsNoNumber", "$ 5", 0},
        EloCase{"TwoPrefixesAreNoNumber", "$$5", 0},
        EloCase{"DollarThenZeroXIsNoNumber", "$0x10", 0},
        EloCase{"ZeroXOnlyRightAtTheStart", "00x10", 0},
        EloCase{"PrefixBeforeTheSignIsNoNumber", "$-5", 0}, EloCase{"PercentIsBinary", "%101", 5},
        EloCase{"TwoIsNoBinaryDigit", "%2", 0}, EloCase{"NegativeBinary", "-%1", -1},
        EloCase{"PercentAloneIsZero", "%", 0}, EloCase{"AmpersandIsOctal", "&17", 15},
        EloCase{"LargestOctalDigits", "&777", 511}, EloCase{"EightIsNoOctalDigit", "&8", 0},
        EloCase{"AmpersandAloneIsZero", "&", 0}),
    RowName<EloCase>);

// Leading zeros are skipped before digits are counted. The last row has 200 zeros before eight F
// digits: at 209 bytes it is within the length limit, and the eight digits left fit 32 bits,
// giving -1.
INSTANTIATE_TEST_SUITE_P(
    LeadingZeros, ReadEloValueTest,
    ::testing::Values(
        EloCase{"ZerosBeforeDigitsAreSkipped", "007", 7}, EloCase{"ZerosAfterTheMinus", "-007", -7},
        EloCase{"ZerosAfterThePrefix", "$000F", 15}, EloCase{"ZerosAfterZeroX", "0x0010", 16},
        EloCase{"LoneZero", "0", 0}, EloCase{"ZerosOnly", "00000", 0},
        EloCase{"NegativeZero", "-0", 0}, EloCase{"HexZero", "$0", 0},
        EloCase{"ZerosThenNoDigit", "00x", 0}, EloCase{"ZerosThenBlank", "00 ", 0},
        // Only zeros are skipped: a second prefix character is no digit.
        EloCase{"TwoAmpersandsAreNoNumber", "&&7", 0}, EloCase{"TwoPercentsAreNoNumber", "%%1", 0},
        EloCase{"ZerosDoNotCountTowardsTheLimit", "$" + std::string(200, '0') + "FFFFFFFF", -1}),
    RowName<EloCase>);

// A NUL ends the number, and what follows it is not read as digits, yet it still counts towards
// the length: "5", a NUL and 253 nines make 255 bytes and give 5, while one more nine makes 256
// and gives 0. The s suffix keeps the NULs in the strings. Literals are split after \0 where a
// digit follows, since "\07" would be a single octal escape.
INSTANTIATE_TEST_SUITE_P(
    NulBytes, ReadEloValueTest,
    ::testing::Values(EloCase{"NulEndsTheNumber",
                              "5\0"
                              "7"s,
                              5},
                      EloCase{"NulBeforeLetters", "57\0abc"s, 57},
                      EloCase{"NulAfterANegative", "-5\0"s, -5},
                      EloCase{"NulAfterHexDigits", "$F\0G"s, 15},
                      EloCase{"NulFirstIsZero",
                              "\0"
                              "5"s,
                              0},
                      EloCase{"NulAloneIsZero", "\0"s, 0},
                      EloCase{"NulAfterBlanksIsZero",
                              " \0"
                              "5"s,
                              0},
                      EloCase{"NulAfterTheSignIsZero",
                              "-\0"
                              "5"s,
                              0},
                      EloCase{"NulAfterThePrefixIsZero",
                              "$\0"
                              "5"s,
                              0},
                      EloCase{"NulAfterAZeroIsZero",
                              "0\0"
                              "5"s,
                              0},
                      EloCase{"NulStopsBeforeAnOverflow",
                              "2147483647\0"
                              "9"s,
                              kInt32Max},
                      EloCase{"OverflowBeforeTheNulIsZero", "4294967296\0"s, 0},
                      EloCase{"BytesAfterTheNulCountTowardsTheLength",
                              "5\0"s + std::string(254, '9'), 0},
                      EloCase{"NulWithinTheLongestText", "5\0"s + std::string(253, '9'), 5}),
    RowName<EloCase>);

// The limit of 255 bytes applies to the whole text, skipped blanks and zeros included: 254 of them
// and a "7" are read, 255 and a "7" give 0.
INSTANTIATE_TEST_SUITE_P(
    Length, ReadEloValueTest,
    ::testing::Values(EloCase{"BlanksTo255BytesAreRead", std::string(254, ' ') + "7", 7},
                      EloCase{"BlanksTo256BytesAreZero", std::string(255, ' ') + "7", 0},
                      EloCase{"ZerosTo255BytesAreRead", std::string(254, '0') + "7", 7},
                      EloCase{"ZerosTo256BytesAreZero", std::string(255, '0') + "7", 0},
                      EloCase{"AMegabyteIsZero", std::string(1 << 20, ' ') + "7", 0}),
    RowName<EloCase>);

// Decimals must fit a signed 32-bit value with their sign, so 2147483648 is accepted only behind a
// minus. Prefixed numbers may fill all 32 bits and are taken as a bit pattern: $FFFFFFFF is -1, a
// minus turns that into 1, and $80000000 negated stays the lowest value. Larger numbers give 0
// instead of wrapping; the rows "that would wrap" would show it, as 4294967297 is 2^32 + 1 and
// would come out as 1.
INSTANTIATE_TEST_SUITE_P(
    Limits, ReadEloValueTest,
    ::testing::Values(EloCase{"LargestDecimal", "2147483647", kInt32Max},
                      EloCase{"LargestDecimalPlusOne", "2147483648", 0},
                      EloCase{"PlusLargestDecimalPlusOne", "+2147483648", 0},
                      EloCase{"LowestDecimal", "-2147483648", kInt32Min},
                      EloCase{"LowestDecimalMinusOne", "-2147483649", 0},
                      EloCase{"NegativeLargestDecimal", "-2147483647", -kInt32Max},
                      EloCase{"DecimalThatWouldWrapToOne", "4294967297", 0},
                      EloCase{"NegativeDecimalThatWouldWrapToZero", "-4294967296", 0},
                      EloCase{"ElevenNines", "99999999999", 0},
                      EloCase{"LargestHexIsMinusOne", "$FFFFFFFF", -1},
                      EloCase{"NegatedLargestHexIsOne", "-$FFFFFFFF", 1},
                      EloCase{"LargestHexPlusOne", "$100000000", 0},
                      EloCase{"NegatedLargestHexPlusOne", "-$100000000", 0},
                      EloCase{"HexThatWouldWrapToOne", "$100000001", 0},
                      EloCase{"ZeroXLargestHex", "0xffffffff", -1},
                      EloCase{"ZeroXNineHexDigits", "0x1FFFFFFFF", 0},
                      EloCase{"HexSignBit", "$80000000", kInt32Min},
                      EloCase{"NegatedHexSignBit", "-$80000000", kInt32Min},
                      EloCase{"LargestPositiveHex", "$7FFFFFFF", kInt32Max},
                      EloCase{"LargestBinary", "%" + std::string(32, '1'), -1},
                      EloCase{"LargestBinaryPlusOne", "%1" + std::string(32, '0'), 0},
                      EloCase{"LargestOctal", "&37777777777", -1},
                      EloCase{"LargestOctalPlusOne", "&40000000000", 0}),
    RowName<EloCase>);

struct EloPointsCase {
    const char* name;
    std::int32_t elo;
    std::int32_t points;
};

void PrintTo(const EloPointsCase& row, std::ostream* out) {
    *out << "Elo " << row.elo;
}

class EloPointsTest : public ::testing::TestWithParam<EloPointsCase> {};

TEST_P(EloPointsTest, GivesTheEloShare) {
    EXPECT_EQ(score::EloPoints(GetParam().elo), GetParam().points) << "Elo " << GetParam().elo;
}

// Covers three branches. Above 3000 the share is 1; from 1 to 3000 it is half the distance to
// 3000, truncated; at 0 and below it is 1000. So 2999 gives 1/2 = 0, 1499 gives 1501/2 = 750, and
// both 1 and 2 give 1499.
INSTANTIATE_TEST_SUITE_P(
    Limits, EloPointsTest,
    ::testing::Values(
        EloPointsCase{"AboveTheTopGivesOne", 3001, 1}, EloPointsCase{"TheTopGivesNothing", 3000, 0},
        EloPointsCase{"JustBelowTheTopTruncates", 2999, 0},
        EloPointsCase{"TwoBelowTheTopGivesOne", 2998, 1}, EloPointsCase{"At2500", 2500, 250},
        EloPointsCase{"At1500", 1500, 750}, EloPointsCase{"At1499", 1499, 750},
        EloPointsCase{"At3", 3, 1498}, EloPointsCase{"At2", 2, 1499},
        EloPointsCase{"OneGivesTheMost", 1, 1499}, EloPointsCase{"ZeroGivesAThousand", 0, 1000},
        EloPointsCase{"MinusOneGivesAThousand", -1, 1000},
        EloPointsCase{"LowestInt32", kInt32Min, 1000}, EloPointsCase{"HighestInt32", kInt32Max, 1}),
    RowName<EloPointsCase>);

// The parameter is a row of the expected table; both tests below run once for each row.
class StatementTest : public ::testing::TestWithParam<expected::TStatement> {};

TEST_P(StatementTest, HoldsItsTextAndPoints) {
    const score::TStatement& statement = score::StatementFor(GetParam().Number);
    EXPECT_EQ(statement.Number, GetParam().Number);
    EXPECT_EQ(statement.Text, GetParam().Text) << Escaped(statement.Text);
    EXPECT_EQ(statement.PointsTicked, GetParam().PointsTicked);
    EXPECT_EQ(statement.PointsNotTicked, GetParam().PointsNotTicked);
}

TEST_P(StatementTest, TickingItAloneSwapsItsPoints) {
    // Elo 3000 gives no points, so nothing ticked is the sum of the not-ticked column.
    const std::int32_t nothing = score::ScoreAnswerSheet(SheetWith("3000", {}));
    // An assertion that stops the test, because the expected total below is measured from this
    // sum.
    ASSERT_EQ(nothing, 260);
    // One tick cannot complete a bonus pair (4 with 5, or 19 with 20), so the total moves by that
    // box's points alone. Box 5, for instance, takes it from 260 to 210.
    EXPECT_EQ(score::ScoreAnswerSheet(SheetWith("3000", {GetParam().Number})),
              nothing - GetParam().PointsNotTicked + GetParam().PointsTicked);
}

INSTANTIATE_TEST_SUITE_P(Table, StatementTest, ::testing::ValuesIn(expected::Statements),
                         [](const auto& info) {
                             // Names the test by the statement's number, so a number occurring
                             // twice in the expected table would be refused as a duplicate name.
                             return "Statement" + std::to_string(info.param.Number);
                         });

TEST(StatementTable, NumbersRunFrom1To29InOrder) {
    ASSERT_EQ(score::Statements.size(), 29u);
    for (std::size_t i = 0; i < score::Statements.size(); ++i) {
        EXPECT_EQ(score::Statements[i].Number, static_cast<int>(i + 1));
        // Compares addresses, not contents: StatementFor(n) must return a reference to entry n - 1
        // of the table itself.
        EXPECT_EQ(&score::StatementFor(static_cast<int>(i + 1)), &score::Statements[i]);
    }
}

TEST(StatementTable, PointsSumTo1365TickedAnd260NotTicked) {
    std::int32_t ticked = 0;
    std::int32_t notTicked = 0;
    int payingWhenNotTicked = 0;
    for (const score::TStatement& statement : score::Statements) {
        ticked += statement.PointsTicked;
        notTicked += statement.PointsNotTicked;
        if (statement.PointsNotTicked > 0) ++payingWhenNotTicked;
    }
    // With the two bonuses of 50 this makes the 1465 expected for everything ticked at Elo 3000.
    EXPECT_EQ(ticked, 1365);
    EXPECT_EQ(notTicked, 260);
    // The eight boxes listed in kPayingWhenNotTicked further down.
    EXPECT_EQ(payingWhenNotTicked, 8);
}

TEST(StatementTable, NumbersOutside1To29Throw) {
    score::TCheckStates states;
    // A const view of the same object, so that the const subscript is tested as well as the
    // writing one.
    const score::TCheckStates& readOnly = states;
    // 0 and 30 are the nearest numbers outside the range; the 32-bit extremes check that a far-off
    // number is rejected just the same.
    for (const int number : {0, 30, -1, kInt32Min, kInt32Max}) {
        EXPECT_THROW(score::StatementFor(number), std::out_of_range) << number;
        EXPECT_THROW(states[number], std::out_of_range) << number;
        EXPECT_THROW(readOnly[number], std::out_of_range) << number;
    }
    EXPECT_NO_THROW(states[1] = true);
    EXPECT_NO_THROW(states[29] = true);
    // Reads back through the const view what the two lines above wrote, which shows that both
    // subscripts reach the same boxes.
    EXPECT_TRUE(readOnly[1] && readOnly[29]);
}

struct TotalCase {
    const char* name;
    std::string eloText;
    // Numbers of the ticked boxes, 1 to 29; an empty list is a sheet with nothing ticked.
    std::vector<int> ticked;
    std::int32_t total;
};

void PrintTo(const TotalCase& row, std::ostream* out) {
    *out << "Elo " << Escaped(row.eloText) << ", " << row.ticked.size() << " ticked";
}

class ScoreAnswerSheetTest : public ::testing::TestWithParam<TotalCase> {};

TEST_P(ScoreAnswerSheetTest, AddsEloPointsStatementsAndBonuses) {
    score::TAnswerSheet sheet = SheetWith(GetParam().eloText, GetParam().ticked);
    // Set on each row so that a name leaking into the score would upset the totals.
    sheet.EngineName = "names are not scored";
    EXPECT_EQ(score::ScoreAnswerSheet(sheet), GetParam().total);
}

const std::vector<int> kAll{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                            16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
// Together with kPayingWhenNotTicked this splits the 29 boxes into those worth ticking and those
// worth leaving; ticking exactly these gives the best statement sum, 1675.
const std::vector<int> kPayingWhenTicked{1,  2,  4,  7,  8,  9,  14, 15, 16, 17, 18,
                                         19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
// Box 5 costs its 50 points when ticked but completes the pair with box 4, which pays 50, so the
// total stays at the maximum.
const std::vector<int> kPayingWhenTickedAnd5{1,  2,  4,  5,  7,  8,  9,  14, 15, 16, 17,
                                             18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
// Ticking just these gives up the 260 points of the not-ticked column and earns nothing in return,
// which makes the lowest total, 0.
const std::vector<int> kPayingWhenNotTicked{3, 5, 6, 10, 11, 12, 13, 29};

// An empty Elo text reads as 0 and so brings 1000 points: 1260 is 1000 + 260. The maximum is 1499
// Elo points, 1365 for the boxes ticked, 260 for those left, and 50 for ticking 19 and 20
// together: 3174.
INSTANTIATE_TEST_SUITE_P(
    EdgeTotals, ScoreAnswerSheetTest,
    ::testing::Values(TotalCase{"NothingTickedAndNoElo", "", {}, 1260},
                      TotalCase{"NothingTickedAndElo2500", "2500", {}, 510},
                      TotalCase{"EverythingTickedAndNoElo", "", kAll, 2465},
                      TotalCase{"EverythingTickedAndElo3000", "3000", kAll, 1465},
                      TotalCase{"HighestWithElo1", "1", kPayingWhenTicked, 3174},
                      TotalCase{"HighestWithElo2", "2", kPayingWhenTicked, 3174},
                      TotalCase{"HighestWithBothCloneBoxes", "1", kPayingWhenTickedAnd5, 3174},
                      TotalCase{"HighestAnswersWithoutElo", "", kPayingWhenTicked, 2675},
                      TotalCase{"LowestWithElo2999", "2999", kPayingWhenNotTicked, 0},
                      TotalCase{"LowestWithElo3000", "3000", kPayingWhenNotTicked, 0}),
    RowName<TotalCase>);

// Elo 3000 adds nothing, so the rows show the statement sum alone, starting from 260. Box 4 adds
// 100, box 5 takes away 50, and boxes 19 and 20 add 35 each; each full pair adds 50 more. Both 19
// and 20 thus give 260 + 70 + 50 = 380, whereas 4 with 20 is no pair and gives 395.
INSTANTIATE_TEST_SUITE_P(Bonuses, ScoreAnswerSheetTest,
                         ::testing::Values(TotalCase{"NoBonusBoxes", "3000", {}, 260},
                                           TotalCase{"CloneAlone", "3000", {4}, 360},
                                           TotalCase{"NoCloneAlone", "3000", {5}, 210},
                                           TotalCase{"CloneBothWays", "3000", {4, 5}, 360},
                                           TotalCase{"NotAsBlackAlone", "3000", {19}, 295},
                                           TotalCase{"NotAsWhiteAlone", "3000", {20}, 295},
                                           TotalCase{"NeitherColour", "3000", {19, 20}, 380},
                                           TotalCase{"CloneAndNotAsWhite", "3000", {4, 20}, 395},
                                           TotalCase{"NoCloneAndNotAsBlack", "3000", {5, 19}, 245},
                                           TotalCase{"BothBonuses", "3000", {4, 5, 19, 20}, 480}),
                         RowName<TotalCase>);

// Takes the text all the way to the total, with 260 from the untouched boxes. "-$FFFFFFFF" reads
// as 1, earns 1499 and totals 1759; the text of 256 bytes reads as 0, earns 1000 and totals 1260.
INSTANTIATE_TEST_SUITE_P(
    EloTexts, ScoreAnswerSheetTest,
    ::testing::Values(TotalCase{"Elo3001", "3001", {}, 261}, TotalCase{"Elo3000", "3000", {}, 260},
                      TotalCase{"Elo2999", "2999", {}, 260}, TotalCase{"Elo2998", "2998", {}, 261},
                      TotalCase{"Elo1", "1", {}, 1759}, TotalCase{"Elo2", "2", {}, 1759},
                      TotalCase{"Elo0", "0", {}, 1260}, TotalCase{"EloMinus1", "-1", {}, 1260},
                      TotalCase{"EloLetters", "abc", {}, 1260},
                      TotalCase{"EloNegatedLargestHex", "-$FFFFFFFF", {}, 1759},
                      TotalCase{"EloLargestHex", "$FFFFFFFF", {}, 1260},
                      TotalCase{"EloLowestInt32", "-2147483648", {}, 1260},
                      TotalCase{"EloHighestInt32", "2147483647", {}, 261},
                      TotalCase{"Elo255Bytes", std::string(254, ' ') + "1", {}, 1759},
                      TotalCase{"Elo256Bytes", std::string(255, ' ') + "1", {}, 1260}),
    RowName<TotalCase>);

struct BandCase {
    const char* name;
    std::int32_t total;
    // Views suffice here, as the rows point at string literals, which live as long as the program.
    std::string_view verdict;
    std::string_view caption;
};

void PrintTo(const BandCase& row, std::ostream* out) {
    *out << "total " << row.total;
}

class BandTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandTest, PicksTheVerdictAndCaptionOfTheBand) {
    EXPECT_EQ(score::VerdictFor(GetParam().total), GetParam().verdict);
    EXPECT_EQ(score::ResultButtonCaption(GetParam().total), GetParam().caption);
}

// The captions change less often than the verdicts: this one holds below 1000, the next from 1000
// to 1999, the last from 2000 on.
constexpr std::string_view kSucks = "That sucks! :(";
constexpr std::string_view kWhoohoo = "Whoohoo!";
constexpr std::string_view kRule = "I rule! :D";

// Each of the twelve verdict bands is pinned at its first and last total, so a limit moved by one
// fails a row. The outer bands run on to the 32-bit extremes, beyond what a sheet can score. The
// texts are compared exactly: a change of wording has to be made here and in the core together.
INSTANTIATE_TEST_SUITE_P(
    Limits, BandTest,
    ::testing::Values(
        BandCase{"LowestInt32", kInt32Min, "You engine totally not sucks, dude! :(", kSucks},
        BandCase{"Minus1", -1, "You engine totally not sucks, dude! :(", kSucks},
        BandCase{"Total0", 0, "You engine totally not sucks, dude! :(", kSucks},
        BandCase{"Total199", 199, "You engine totally not sucks, dude! :(", kSucks},
        BandCase{"Total200", 200, "With some efforts you could climb up the Quib chart!", kSucks},
        BandCase{"Total499", 499, "With some efforts you could climb up the Quib chart!", kSucks},
        BandCase{"Total500", 500, "Don't waste your talent with not being sucky!", kSucks},
        BandCase{"Total749", 749, "Don't waste your talent with not being sucky!", kSucks},
        BandCase{"Total750", 750, "Come on, improve your lousyness!", kSucks},
        BandCase{"Total999", 999, "Come on, improve your lousyness!", kSucks},
        BandCase{"Total1000", 1000, "That's taking good shape", kWhoohoo},
        BandCase{"Total1249", 1249, "That's taking good shape", kWhoohoo},
        BandCase{"Total1250", 1250, "Now pigs can fly!", kWhoohoo},
        BandCase{"Total1499", 1499, "Now pigs can fly!", kWhoohoo},
        BandCase{"Total1500", 1500, "An impressive ranking, for sure!", kWhoohoo},
        BandCase{"Total1749", 1749, "An impressive ranking, for sure!", kWhoohoo},
        BandCase{"Total1750", 1750, "We have a champion, here!", kWhoohoo},
        BandCase{"Total1999", 1999, "We have a champion, here!", kWhoohoo},
        BandCase{"Total2000", 2000, "Excellent result, send it to Quib!", kRule},
        BandCase{"Total2199", 2199, "Excellent result, send it to Quib!", kRule},
        BandCase{"Total2200", 2200, "You should enter lousiness tournaments now!", kRule},
        BandCase{"Total2399", 2399, "You should enter lousiness tournaments now!", kRule},
        BandCase{"Total2400", 2400, "You're a Grand Master of lousyness!", kRule},
        BandCase{"Total2599", 2599, "You're a Grand Master of lousyness!", kRule},
        BandCase{"Total2600", 2600, "Your engine excells att sucking, well done!", kRule},
        BandCase{"Total3174", 3174, "Your engine excells att sucking, well done!", kRule},
        BandCase{"HighestInt32", kInt32Max, "Your engine excells att sucking, well done!", kRule}),
    RowName<BandCase>);

struct SentenceCase {
    const char* name;
    std::string engineName;
    std::int32_t total;
    std::string sentence;
};

void PrintTo(const SentenceCase& row, std::ostream* out) {
    *out << Escaped(row.engineName) << ", " << row.total;
}

class ResultSentenceTest : public ::testing::TestWithParam<SentenceCase> {};

TEST_P(ResultSentenceTest, NamesTheEngineAndItsTotal) {
    const std::string sentence = score::ResultSentence(GetParam().engineName, GetParam().total);
    EXPECT_EQ(sentence, GetParam().sentence) << Escaped(sentence);
}

// Only an empty name is replaced by "Your engine"; a single blank, tab or NUL counts as a name.
// Names go through byte for byte, untrimmed and without a check for valid UTF-8, and totals are
// written without digit grouping.
INSTANTIATE_TEST_SUITE_P(
    Texts, ResultSentenceTest,
    ::testing::Values(
        SentenceCase{"EmptyNameFallsBack", "", 1260, "Your engine scored 1260 Quib Points!"},
        SentenceCase{"OneBlankIsAName", " ", 510, "  scored 510 Quib Points!"},
        SentenceCase{"TabIsAName", "\t", 510, "\t scored 510 Quib Points!"},
        SentenceCase{"BlanksAreKept", "  Blunder \t", 1, "  Blunder \t scored 1 Quib Points!"},
        SentenceCase{"ZeroTotal", "Blunder", 0, "Blunder scored 0 Quib Points!"},
        SentenceCase{"HighestTotal", "Blunder", 3174, "Blunder scored 3174 Quib Points!"},
        SentenceCase{"NoDigitGrouping", "x", kInt32Max, "x scored 2147483647 Quib Points!"},
        SentenceCase{"NegativeTotal", "x", -5, "x scored -5 Quib Points!"},
        SentenceCase{"LowestInt32", "x", kInt32Min, "x scored -2147483648 Quib Points!"},
        SentenceCase{"Utf8NameIsKept", "J\xC3\xA4vla", 7, "J\xC3\xA4vla scored 7 Quib Points!"},
        SentenceCase{"AnyBytesAreKept", "a\0b\xFF\xC3\n"s, 7,
                     "a\0b\xFF\xC3\n scored 7 Quib Points!"s},
        SentenceCase{"NulAloneIsAName", "\0"s, 7, "\0 scored 7 Quib Points!"s},
        SentenceCase{"LongNameIsKept", std::string(100000, 'n'), 7,
                     std::string(100000, 'n') + " scored 7 Quib Points!"}),
    RowName<SentenceCase>);

// ReadEloValue can yield any 32-bit value, so every one of them is a possible Elo.
TEST(ScoreRange, EloPointsTakeEveryValueFrom0To1499AndNoOther) {
    std::array<bool, 1500> seen{};
    // The assertions leave just this lambda, not the test, but they do so before a value out of
    // range could index past the end of seen.
    auto record = [&seen](std::int64_t elo) {
        const std::int32_t points = score::EloPoints(static_cast<std::int32_t>(elo));
        ASSERT_GE(points, 0) << "Elo " << elo;
        ASSERT_LE(points, 1499) << "Elo " << elo;
        seen[static_cast<std::size_t>(points)] = true;
    };
    // Densely across both branch limits, then strided over the rest of the 32-bit domain.
    for (std::int64_t elo = -10000; elo <= 10000; ++elo) record(elo);
    // The 64-bit counter lets the loop step past the highest 32-bit value and end; a 32-bit one
    // would overflow there. The last step lands 224 below that value, which is why it is recorded
    // separately afterwards.
    for (std::int64_t elo = kInt32Min; elo <= kInt32Max; elo += 65521) record(elo);
    record(kInt32Max);
    for (std::size_t points = 0; points < seen.size(); ++points) {
        EXPECT_TRUE(seen[points]) << points << " Elo points never occur";
    }
}

// An Elo text that earns `points`, for any of 0..1499.
std::string EloTextFor(std::int32_t points) {
    // Inverts the branch from 1 to 3000: 750 points give "1500", which earns (3000 - 1500)/2 =
    // 750, and 1499 give "2". For 1500 points the text would be "0", which earns 1000 instead.
    return std::to_string(3000 - 2 * points);
}

// The order matters: bit i of a state below stands for entry i, so each pair has to sit in
// neighbouring places, 4 and 5 in the low two bits, 19 and 20 in the next two.
constexpr std::array<int, 4> kBonusBoxes{4, 5, 19, 20};

// Must name the same boxes as kBonusBoxes, or the enumeration would count a box twice or leave it
// out.
bool IsBonusBox(int number) {
    return number == 4 || number == 5 || number == 19 || number == 20;
}

std::int32_t PointsOf(int number, bool ticked) {
    const expected::TStatement& statement = expected::Statement(number);
    return ticked ? statement.PointsTicked : statement.PointsNotTicked;
}

// A total is the Elo points (0..1499, proved above) plus a statement sum: every sum is enumerated,
// then a sheet for every total is built and scored.
TEST(ScoreRange, EveryTotalFrom0To3174OccursAndNoOther) {
    // Each reachable statement sum, with the ticked boxes (bit n - 1 for box n) of one sheet.
    constexpr std::size_t kSums = 4096;
    // An entry is empty while its sum is unreached. That differs from a mask of 0, which is a
    // reached sum with nothing ticked.
    std::vector<std::optional<std::uint32_t>> reachable(kSums);
    reachable[0] = 0u;
    for (int number = 1; number <= kStatements; ++number) {
        // Left for later, since what these boxes pay depends on one another and cannot be added
        // box by box.
        if (IsBonusBox(number)) continue;
        // A fresh table for each box: updating in place would let a sum just reached with this box
        // be extended by the same box again.
        std::vector<std::optional<std::uint32_t>> next(kSums);
        for (std::size_t sum = 0; sum < kSums; ++sum) {
            if (!reachable[sum]) continue;
            for (const bool ticked : {false, true}) {
                const std::size_t to = sum + static_cast<std::size_t>(PointsOf(number, ticked));
                ASSERT_LT(to, kSums);
                // The first mask to reach a sum is kept, as one sheet per sum is enough.
                if (!next[to]) next[to] = *reachable[sum] | (ticked ? 1u << (number - 1) : 0u);
            }
        }
        reachable = std::move(next);
    }

    std::int32_t othersNotTicked = 0;
    for (int number = 1; number <= kStatements; ++number) {
        if (!IsBonusBox(number)) othersNotTicked += PointsOf(number, false);
    }

    // The four bonus boxes pay their own points plus 50 per pair ticked together.
    std::vector<std::optional<std::uint32_t>> sums(kSums);
    // Runs through the sixteen ways to tick the four boxes and adds each one's share to the sums
    // of the other boxes.
    for (std::uint32_t state = 0; state < 16; ++state) {
        std::int32_t share = 0;
        std::uint32_t ticks = 0;
        for (std::size_t i = 0; i < kBonusBoxes.size(); ++i) {
            const bool ticked = (state >> i) & 1u;
            share += PointsOf(kBonusBoxes[i], ticked);
            if (ticked) ticks |= 1u << (kBonusBoxes[i] - 1);
        }
        if ((state & 0b0011u) == 0b0011u) share += 50;
        if ((state & 0b1100u) == 0b1100u) share += 50;
        score::TAnswerSheet bonusBoxesOnly = SheetWith(EloTextFor(0), {});
        for (const int number : kBonusBoxes)
            bonusBoxesOnly.Checked[number] = (ticks >> (number - 1)) & 1u;
        // Confirms the share against the core before it is used. State 3, for example, ticks boxes
        // 4 and 5 and must score 360, as in the CloneBothWays row.
        ASSERT_EQ(score::ScoreAnswerSheet(bonusBoxesOnly), othersNotTicked + share)
            << "state " << state;
        const auto offset = static_cast<std::size_t>(share);
        for (std::size_t sum = 0; sum + offset < kSums; ++sum) {
            // The two masks never overlap, since the bonus boxes were skipped above, so joining
            // them loses no tick.
            if (reachable[sum] && !sums[sum + offset]) sums[sum + offset] = *reachable[sum] | ticks;
        }
    }

    // Starts beyond the last index, so that finding no sum at all would fail the check for 0
    // below.
    std::size_t lowestSum = kSums;
    std::size_t highestSum = 0;
    for (std::size_t sum = 0; sum < kSums; ++sum) {
        if (!sums[sum]) continue;
        lowestSum = std::min(lowestSum, sum);
        highestSum = std::max(highestSum, sum);
    }
    // Elo points lie within 0..1499, so no total lies outside these two ends.
    EXPECT_EQ(lowestSum, 0u);
    // The highest statement sum is 1675, and 1675 + 1499 = 3174.
    EXPECT_EQ(highestSum + 1499, 3174u);
    EXPECT_EQ(score::kHighestTotal, 3174);

    for (std::int32_t total = 0; total <= 3174; ++total) {
        std::optional<score::TAnswerSheet> witness;
        // Tries the largest Elo share first and stops at the first one whose remainder is a
        // reachable sum. Starting at the smaller of total and 1499 keeps that remainder from going
        // negative: total 3174 starts at 1499 and leaves 1675, total 0 starts at 0.
        for (std::int32_t points = std::min(total, 1499); points >= 0 && !witness; --points) {
            const auto sum = static_cast<std::size_t>(total - points);
            if (!sums[sum]) continue;
            witness = SheetWith(EloTextFor(points), {});
            for (int number = 1; number <= kStatements; ++number) {
                witness->Checked[number] = (*sums[sum] >> (number - 1)) & 1u;
            }
        }
        // Has to stop the test here, as the next line dereferences the sheet.
        ASSERT_TRUE(witness) << "no sheet scores " << total;
        // The enumeration only proposes a sheet; the core's own score for it is what proves the
        // total reachable.
        ASSERT_EQ(score::ScoreAnswerSheet(*witness), total) << "Elo " << witness->EloText;
    }
}

}  // namespace
