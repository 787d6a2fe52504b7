#include "unit2.h"

#include <cstdint>
#include <string_view>

#include "ui_unit2.h"
#include "unit3.h"

TForm2* Form2 = nullptr;

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TForm2::TForm2(QWidget* parent) : platform::TForm(parent), ui_(std::make_unique<Ui::TForm2>()) {
    ui_->setupUi(this);
    // The statements live once, in the score table; the boxes are found by their number.
    for (int number = 1; number <= score::kStatementCount; ++number) {
        QCheckBox* box = findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(number));
        Q_ASSERT(box);
        box->setText(FromUtf8(score::StatementFor(number).Text));
        checkBoxes_[static_cast<std::size_t>(number - 1)] = box;
    }
    connect(ui_->Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
}

TForm2::~TForm2() = default;

void TForm2::Button1Click() {
    score::TAnswerSheet sheet;
    sheet.EngineName = ui_->Edit1->text().toStdString();
    sheet.EloText = ui_->Edit2->text().toStdString();
    for (int number = 1; number <= score::kStatementCount; ++number) {
        sheet.Checked[number] = checkBoxes_[static_cast<std::size_t>(number - 1)]->isChecked();
    }
    const std::int32_t total = score::ScoreAnswerSheet(sheet);
    TResultTexts result;
    result.Verdict = FromUtf8(score::VerdictFor(total));
    result.Sentence = FromUtf8(score::ResultSentence(sheet.EngineName, total));
    result.ButtonCaption = FromUtf8(score::ResultButtonCaption(total));
    hide();
    Form3->ShowResult(result);
}
