// The score core as the web page calls it: plain C functions over byte buffers and C strings.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>

#include "core/score.h"

namespace {

score::TAnswerSheet sheet;
std::string statementText;
std::string sentence;
std::string verdict;
std::string caption;

std::string& TextOfSheet(int field) {
    return field == 0 ? sheet.EngineName : sheet.EloText;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int project1_statement_count() {
    return score::kStatementCount;
}

// The statement of check box `number`, 1 to 29; an empty text for any other number.
EMSCRIPTEN_KEEPALIVE const char* project1_statement_text(int number) {
    statementText = number >= 1 && number <= score::kStatementCount
                        ? std::string(score::StatementFor(number).Text)
                        : std::string();
    return statementText.c_str();
}

// Room for `bytes` bytes of the sheet's name (field 0) or Elo text (field 1), which the page
// writes in as UTF-8; the text is then exactly those bytes, whatever they are.
EMSCRIPTEN_KEEPALIVE char* project1_sheet_text(int field, int bytes) {
    std::string& text = TextOfSheet(field);
    text.assign(bytes > 0 ? static_cast<std::size_t>(bytes) : 0, '\0');
    return text.data();
}

// Scores the sheet with box n ticked where bit n - 1 of `ticked` is set, and keeps its texts.
EMSCRIPTEN_KEEPALIVE std::int32_t project1_score(std::uint32_t ticked) {
    for (int number = 1; number <= score::kStatementCount; ++number) {
        sheet.Checked[number] = (ticked >> (number - 1)) & 1u;
    }
    const std::int32_t total = score::ScoreAnswerSheet(sheet);
    sentence = score::ResultSentence(sheet.EngineName, total);
    verdict = std::string(score::VerdictFor(total));
    caption = std::string(score::ResultButtonCaption(total));
    return total;
}

// The last scored sheet's texts.
EMSCRIPTEN_KEEPALIVE const char* project1_result_sentence() {
    return sentence.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* project1_verdict() {
    return verdict.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* project1_button_caption() {
    return caption.c_str();
}

}  // extern "C"
