#include "unit3.h"

#include "platform/tapplication.h"
#include "ui_unit3.h"

TForm3* Form3 = nullptr;

namespace {

// Labels are centred on the width the window was designed with, not its current one.
constexpr int kDesignedClientWidth = 326;

}  // namespace

TForm3::TForm3(QWidget* parent) : platform::TForm(parent), ui(std::make_unique<Ui::TForm3>()) {
    ui->setupUi(this);
    connect(ui->Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    connect(this, &platform::TForm::closing, this, &TForm3::FormClose);
}

TForm3::~TForm3() = default;

void TForm3::ShowResult(const QString& sentence, const QString& verdict, const QString& caption) {
    show();
    ui->Label2->setCaption(sentence);
    ui->Label3->setCaption(verdict);
    for (platform::TLabel* label : {ui->Label1, ui->Label2, ui->Label3}) {
        label->move((kDesignedClientWidth - label->width()) / 2, label->y());
    }
    ui->Button1->setText(caption);
}

void TForm3::Button1Click() {
    close();
}

void TForm3::FormClose() {
    platform::Application->Terminate();
}
