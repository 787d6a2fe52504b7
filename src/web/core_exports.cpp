// The score core as the web page calls it: plain C functions over a sheet the page makes and
// deletes, and texts that cross as their UTF-8 bytes and their count, so that any byte, a NUL
// too, crosses as it is.
#include <emscripten/emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/score.h"

// A text the page reads: the address of its bytes, then their count, two 32-bit words.
struct TPageText {
    const char* Bytes;
    std::uint32_t Size;
};
static_assert(sizeof(const char*) == 4 && offsetof(TPageText, Size) == 4,
              "page.js reads a text as two 32-bit words");

// One questionnaire as the page fills it in, and its result once scored.
struct TPageSheet {
    score::TAnswerSheet Sheet;
    std::string Sentence{};
    TPageText SentenceText{};
    TPageText VerdictText{};
    TPageText CaptionText{};
};

namespace {

TPageText ToPageText(std::string_view text) {
    return {text.data(), static_cast<std::uint32_t>(text.size())};
}

// Room for exactly `bytes` bytes of a text, which the page writes in.
char* Room(std::string& text, std::uint32_t bytes) {
    text.assign(bytes, '\0');
    return text.data();
}

}  // namespace

extern "C" {

// The statement of check box `number`, 1 to 29; an empty text for any other number.
EMSCRIPTEN_KEEPALIVE const TPageText* project1_statement(int number) {
    static const auto texts = [] {
        std::array<TPageText, score::kStatementCount + 1> all{};
        for (const score::TStatement& statement : score::Statements) {
            all[static_cast<std::size_t>(statement.Number)] = ToPageText(statement.Text);
        }
        return all;
    }();
    const bool known = number >= 1 && number <= score::kStatementCount;
    return &texts[known ? static_cast<std::size_t>(number) : 0];
}

// An empty sheet, the page's until it hands it to project1_sheet_delete.
EMSCRIPTEN_KEEPALIVE TPageSheet* project1_sheet_new() {
    return new TPageSheet;
}

EMSCRIPTEN_KEEPALIVE void project1_sheet_delete(TPageSheet* sheet) {
    delete sheet;
}

// Room for the `bytes` bytes of the engine's name, which the page writes in as UTF-8; the name
// is then exactly those bytes, whatever they are.
EMSCRIPTEN_KEEPALIVE char* project1_sheet_name(TPageSheet* sheet, std::uint32_t bytes) {
    return Room(sheet->Sheet.EngineName, bytes);
}

// Room for the `bytes` bytes of the Elo text, as for the name.
EMSCRIPTEN_KEEPALIVE char* project1_sheet_elo_text(TPageSheet* sheet, std::uint32_t bytes) {
    return Room(sheet->Sheet.EloText, bytes);
}

// Scores the sheet with box n ticked where bit n - 1 of `ticked` is set, and keeps its texts.
EMSCRIPTEN_KEEPALIVE void project1_sheet_score(TPageSheet* sheet, std::uint32_t ticked) {
    for (int number = 1; number <= score::kStatementCount; ++number) {
        sheet->Sheet.Checked[number] = (ticked >> (number - 1)) & 1u;
    }
    const std::int32_t total = score::ScoreAnswerSheet(sheet->Sheet);
    sheet->Sentence = score::ResultSentence(sheet->Sheet.EngineName, total);
    sheet->SentenceText = ToPageText(sheet->Sentence);
    sheet->VerdictText = ToPageText(score::VerdictFor(total));
    sheet->CaptionText = ToPageText(score::ResultButtonCaption(total));
}

// The scored sheet's texts, valid until it is scored again or deleted.
EMSCRIPTEN_KEEPALIVE const TPageText* project1_sheet_sentence(const TPageSheet* sheet) {
    return &sheet->SentenceText;
}
EMSCRIPTEN_KEEPALIVE const TPageText* project1_sheet_verdict(const TPageSheet* sheet) {
    return &sheet->VerdictText;
}
EMSCRIPTEN_KEEPALIVE const TPageText* project1_sheet_button_caption(const TPageSheet* sheet) {
    return &sheet->CaptionText;
}

}  // extern "C"
