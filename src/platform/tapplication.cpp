#include "tapplication.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QMetaObject>
#include <QPixmap>
#include <algorithm>

namespace platform {

TApplication* Application = nullptr;

TApplication::TApplication() {
    Application = this;
}

TApplication::~TApplication() {
    // In reverse order of creation, so the main window, which ends the program, goes last.
    while (!forms_.empty()) forms_.pop_back();
    for (const auto& reset : resetters_) reset();
    if (Application == this) Application = nullptr;
}

void TApplication::SetTitle(const QString& title) {
    // The name, not the display name: the display name would be added to every window title.
    QCoreApplication::setApplicationName(title);
    // Lets a desktop match the windows to the installed desktop entry of that name and its icon.
    QGuiApplication::setDesktopFileName(title);
}

void TApplication::DisableQuitOnLastWindowClosed() {
    // Which window's close ends the program is decided here, not by Qt's last-window rule.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::SetFace(const QStringList& families, int pixelSize) {
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    QApplication::setFont(font);
}

void TApplication::SetIcon(const QString& path, const QList<int>& sizes) {
    QIcon icon;
    for (const int size : sizes) {
        // A named format, not guessed: guessing loads every image plugin to ask it.
        QImageReader reader(path.arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    if (!icon.availableSizes().isEmpty()) QApplication::setWindowIcon(icon);
}

int TApplication::Run() {
    if (mainForm_) mainForm_->show();
    if (terminated_) return 0;
    running_ = true;
    const int exitCode = QApplication::exec();
    running_ = false;
    return exitCode;
}

void TApplication::Terminate() {
    if (terminated_) return;
    terminated_ = true;
    // Queued, so that the loop first handles what is already waiting.
    QMetaObject::invokeMethod(
        &loopContext_,
        [this] {
            if (running_) QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
    TForm* window = form.get();
    if (!mainForm_) mainForm_ = window;
    QObject::connect(window, &TForm::closing, window, [this, window] { FormClosing(window); });
    forms_.push_back(std::move(form));
}

void TApplication::FormClosing(const TForm* form) {
    // A program with no window left on screen would run on where nobody can reach it.
    if (form == mainForm_ || !AnyOtherFormVisible(form)) Terminate();
}

bool TApplication::AnyOtherFormVisible(const TForm* form) const {
    return std::any_of(forms_.begin(), forms_.end(), [form](const std::unique_ptr<TForm>& other) {
        return other.get() != form && other->isVisible();
    });
}

}  // namespace platform
