#pragma once

#include <memory>

#include "platform/tform.h"

namespace Ui {
class TForm1;
}

// The intro: three lines of disclaimer and the button that leads to the questionnaire.
class TForm1 : public platform::TForm {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

private:
    void Button1Click();

    std::unique_ptr<Ui::TForm1> ui_;
};

extern TForm1* Form1;
