#pragma once

#include <QLineEdit>

namespace platform {

// A single-line edit: what is pasted or dropped into it keeps only its first line, as in the
// native single-line edits; what is typed is taken as it is.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEdit(QWidget* parent = nullptr);
    ~TEdit() override;
};

}  // namespace platform
