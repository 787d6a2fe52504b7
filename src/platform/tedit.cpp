#include "tedit.h"

#include <QValidator>
#include <algorithm>

namespace platform {

namespace {

bool IsLineBreak(QChar character) {
    return character == u'\n' || character == u'\r' || character == QChar::LineSeparator ||
           character == QChar::ParagraphSeparator;
}

// Sees every change of the text with the cursor just after what was inserted, so it can drop
// the rest of a pasted text after its first line break and keep what followed the cursor.
class TFirstLineOnly : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override {
        const auto firstBreak = std::find_if(input.cbegin(), input.cend(), IsLineBreak);
        if (firstBreak == input.cend()) return Acceptable;
        const int breakAt = static_cast<int>(firstBreak - input.cbegin());
        // What followed the cursor holds no line break of its own, so it starts after the last.
        int tailFrom = std::max(position, breakAt);
        for (int at = tailFrom; at < input.size(); ++at) {
            if (IsLineBreak(input.at(at))) tailFrom = at + 1;
        }
        input = input.left(breakAt) + input.mid(tailFrom);
        position = breakAt;
        return Acceptable;
    }
};

}  // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new TFirstLineOnly(this));
}

TEdit::~TEdit() = default;

}  // namespace platform
