#include "core/score.h"
#include "expected/statements.h"

#include <algorithm>
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The highest total a sheet can score, stated here rather than taken from the code under test.
constexpr std::int32_t kHighestTotal = 3174;

// libFuzzer keeps the input that made us abort, so a broken invariant is saved for replay.
void Require(bool holds, const char* invariant) {
    if (!holds) {
        std::fprintf(stderr, "broken: %s\n", invariant);
        std::abort();
    }
}

// Written with printf rather than std::to_string, so the sentence is checked against another path.
std::string Decimal(std::int32_t value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%" PRId32, value);
    return digits;
}

void CheckTexts(std::string_view engineName, std::int32_t total) {
    const std::string name = engineName.empty() ? "Your engine" : std::string(engineName);
    Require(score::ResultSentence(engineName, total) ==
                name + " scored " + Decimal(total) + " Quib Points!",
            "the sentence is the name, \" scored \", the total and \" Quib Points!\"");
    Require(!score::VerdictFor(total).empty(), "every total has a verdict");
    Require(!score::ResultButtonCaption(total).empty(), "every total has a caption");
}

}  // namespace

// Input: 4 bytes of tick bits (box n is bit n - 1), 2 bytes of Elo text length (little endian),
// the Elo text, and the rest as the engine's name; short inputs leave the later parts empty.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view rest = input;
    auto takeByte = [&rest]() -> std::uint32_t {
        if (rest.empty()) return 0;
        const auto byte = static_cast<unsigned char>(rest.front());
        rest.remove_prefix(1);
        return byte;
    };

    std::uint32_t ticks = 0;
    for (int shift = 0; shift < 32; shift += 8) ticks |= takeByte() << shift;
    std::size_t eloLength = takeByte();
    eloLength |= static_cast<std::size_t>(takeByte()) << 8;
    eloLength = std::min(eloLength, rest.size());

    score::TAnswerSheet sheet;
    sheet.EloText = std::string(rest.substr(0, eloLength));
    sheet.EngineName = std::string(rest.substr(eloLength));
    for (const expected::TStatement& statement : expected::Statements) {
        sheet.Checked[statement.Number] = ((ticks >> (statement.Number - 1)) & 1u) != 0;
    }

    const std::int32_t total = score::ScoreAnswerSheet(sheet);
    Require(total >= 0 && total <= kHighestTotal, "the total lies within 0..3174");
    CheckTexts(sheet.EngineName, total);

    const std::int32_t elo = score::ReadEloValue(sheet.EloText);
    Require(sheet.EloText.size() < 256 || elo == 0, "an Elo text of 256 bytes or more reads 0");
    Require(input.size() < 256 || score::ReadEloValue(input) == 0,
            "an input of 256 bytes or more reads 0");
    // Any 32-bit value can come out of the reading; the texts must cope with it too.
    CheckTexts(sheet.EngineName, elo);
    return 0;
}
