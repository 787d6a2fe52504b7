#include "core/score.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

score::TAnswerSheet SheetWith(std::string eloText, const std::vector<int>& ticked) {
    score::TAnswerSheet sheet;
    sheet.EngineName = "Blunder";
    sheet.EloText = std::move(eloText);
    for (const int number : ticked) sheet.Checked[number] = true;
    return sheet;
}

const std::vector<int> kAll{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                            16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29};
const std::vector<int> kPayingWhenTicked{1,  2,  4,  7,  8,  9,  14, 15, 16, 17, 18,
                                         19, 20, 21, 22, 23, 24, 25, 26, 27, 28};

void BM_ScoreAnswerSheet(benchmark::State& state, score::TAnswerSheet sheet) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(sheet);
        benchmark::DoNotOptimize(score::ScoreAnswerSheet(sheet));
    }
}
BENCHMARK_CAPTURE(BM_ScoreAnswerSheet, NothingTickedNoElo, SheetWith("", {}));
BENCHMARK_CAPTURE(BM_ScoreAnswerSheet, HighestTotal, SheetWith("1", kPayingWhenTicked));
BENCHMARK_CAPTURE(BM_ScoreAnswerSheet, EverythingTickedHexElo, SheetWith("-$FFFFFFFF", kAll));
BENCHMARK_CAPTURE(BM_ScoreAnswerSheet, LongestReadableElo,
                  SheetWith(std::string(245, ' ') + "2147483647", kAll));
BENCHMARK_CAPTURE(BM_ScoreAnswerSheet, MegabyteElo, SheetWith(std::string(1 << 20, '9'), kAll));

void BM_ReadEloValue(benchmark::State& state, std::string text) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(score::ReadEloValue(text));
    }
    state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK_CAPTURE(BM_ReadEloValue, Decimal, std::string("2500"));
BENCHMARK_CAPTURE(BM_ReadEloValue, NegatedHex, std::string("-$FFFFFFFF"));
BENCHMARK_CAPTURE(BM_ReadEloValue, BlankAndZeroXHex, std::string(" 0x9c4"));
BENCHMARK_CAPTURE(BM_ReadEloValue, NoNumber, std::string("abc"));
// The longest text that is still read, blanks then the largest decimal: the worst case.
BENCHMARK_CAPTURE(BM_ReadEloValue, Blanks255Bytes, std::string(245, ' ') + "2147483647");
BENCHMARK_CAPTURE(BM_ReadEloValue, Zeros255Bytes, std::string(254, '0') + "7");
BENCHMARK_CAPTURE(BM_ReadEloValue, Blanks256Bytes, std::string(246, ' ') + "2147483647");
BENCHMARK_CAPTURE(BM_ReadEloValue, Megabyte, std::string(1 << 20, '9'));

// Blanks then one digit: the cost grows with the length up to 255 bytes and stays flat beyond.
void BM_ReadEloValueByLength(benchmark::State& state) {
    std::string text(static_cast<std::size_t>(state.range(0)) - 1, ' ');
    text += '7';
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(score::ReadEloValue(text));
    }
}
BENCHMARK(BM_ReadEloValueByLength)->RangeMultiplier(4)->Range(1, 1 << 20)->Arg(255)->Arg(256);

}  // namespace
