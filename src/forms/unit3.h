#pragma once

#include <QString>
#include <memory>

#include "platform/tform.h"

namespace Ui {
class TForm3;
}

// The result: the score sentence and the verdict under a heading; closing it ends the program.
class TForm3 : public platform::TForm {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    void ShowResult(const QString& sentence, const QString& verdict, const QString& caption);

private:
    void Button1Click();
    void FormClose();

    std::unique_ptr<Ui::TForm3> ui;
};

extern TForm3* Form3;
