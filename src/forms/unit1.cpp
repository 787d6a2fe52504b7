#include "unit1.h"

#include "ui_unit1.h"
#include "unit2.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent) : platform::TForm(parent), ui_(std::make_unique<Ui::TForm1>()) {
    ui_->setupUi(this);
    connect(ui_->Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
}

TForm1::~TForm1() = default;

void TForm1::Button1Click() {
    Form2->show();
    hide();
}
