#pragma once

#include <QString>
#include <memory>

#include "platform/tform.h"

namespace Ui {
class TForm3;
}

// What the result window shows of one score, each text by its name so none can take another's
// place.
struct TResultTexts {
    QString Sentence;
    QString Verdict;
    QString ButtonCaption;
};

// The result: the score sentence and the verdict under a heading; closing it ends the program.
class TForm3 : public platform::TForm {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    void ShowResult(const TResultTexts& result);

private:
    void Button1Click();
    void FormClose();

    std::unique_ptr<Ui::TForm3> ui_;
    // Labels are centred on the width the window was designed with, not its current one.
    int designedClientWidth = 0;
};

extern TForm3* Form3;
