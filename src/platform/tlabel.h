#pragma once

#include <QLabel>

namespace platform {

// A one-line label whose width follows its caption; left, top and height stay where they are.
class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    explicit TLabel(QWidget* parent = nullptr);
    ~TLabel() override;

    QString caption() const { return text(); }
    void setCaption(const QString& caption);
};

}  // namespace platform
