#pragma once

#include <QCheckBox>

namespace platform {

// A check box that a click anywhere in its bounds ticks or unticks, not only on its square and
// caption.
class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* parent = nullptr);
    ~TCheckBox() override;

protected:
    bool hitButton(const QPoint& position) const override;
};

}  // namespace platform
