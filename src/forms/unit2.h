#pragma once

#include <QCheckBox>
#include <array>
#include <memory>

#include "core/score.h"
#include "platform/tform.h"

namespace Ui {
class TForm2;
}

// The questionnaire: the engine's name, its Elo and the 29 statements, scored by its button.
class TForm2 : public platform::TForm {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

private:
    void Button1Click();

    std::unique_ptr<Ui::TForm2> ui_;
    // CheckBox1 to CheckBox29, indexed by number - 1.
    std::array<QCheckBox*, score::kStatementCount> checkBoxes_{};
};

extern TForm2* Form2;
