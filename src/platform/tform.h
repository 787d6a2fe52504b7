#pragma once

#include <QWidget>

namespace platform {

// A top-level window of the program: centred on the desktop, frame included, whenever it is
// shown, its first control focused, and a close that tells its handlers before the window hides.
class TForm : public QWidget {
    Q_OBJECT
    Q_PROPERTY(TFormBorderStyle borderStyle READ borderStyle WRITE setBorderStyle)
public:
    // bsSizeable: edges that can be dragged; bsSingle: a fixed border, maximised only where the
    // window system offers it for such a border (SetSingleBorder).
    enum TFormBorderStyle { bsSizeable, bsSingle };
    Q_ENUM(TFormBorderStyle)

    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    TFormBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TFormBorderStyle style);

    void setVisible(bool visible) override;

Q_SIGNALS:
    // Emitted on every close, before the window hides; close handlers bind to it.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void centreOnDesktop();
    void focusFirstControl();

    TFormBorderStyle borderStyle_ = bsSizeable;
    bool borderApplied_ = false;
};

}  // namespace platform
