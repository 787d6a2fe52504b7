#include "tcheckbox.h"

namespace platform {

TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent) {}

TCheckBox::~TCheckBox() = default;

bool TCheckBox::hitButton(const QPoint& position) const {
    return rect().contains(position);
}

}  // namespace platform
