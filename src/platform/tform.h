#pragma once

#include <QWidget>

namespace platform {

// A top-level window of the program: centred on the desktop whenever it is shown, its first
// control focused, and a close that tells its handlers before the window hides.
class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    void setVisible(bool visible) override;

signals:
    // Emitted on every close, before the window hides; close handlers bind to it.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void centreOnDesktop();
    void focusFirstControl();
};

}  // namespace platform
