#include "unit3.h"

#include "platform/tapplication.h"
#include "ui_unit3.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent) : platform::TForm(parent), ui_(std::make_unique<Ui::TForm3>()) {
    ui_->setupUi(this);
    designedClientWidth = width();
    connect(ui_->Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(this, &platform::TForm::closing, this, &TForm3::FormClose);
}

TForm3::~TForm3() = default;

void TForm3::ShowResult(const TResultTexts& result) {
    show();
    ui_->Label2->setCaption(result.Sentence);
    ui_->Label3->setCaption(result.Verdict);
    for (platform::TLabel* label : {ui_->Label1, ui_->Label2, ui_->Label3}) {
        label->move((designedClientWidth - label->width()) / 2, label->y());
    }
    ui_->Button1->setText(result.ButtonCaption);
}

void TForm3::Button1Click() {
    close();
}

void TForm3::FormClose() {
    platform::Application->Terminate();
}
