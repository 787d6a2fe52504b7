#include "tlabel.h"

namespace platform {

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    // A caption may hold what the user typed, which is shown as typed, never as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

TLabel::~TLabel() = default;

void TLabel::setCaption(const QString& caption) {
    setText(caption);
    resize(sizeHint().width(), height());
}

}  // namespace platform
