#include "tapplication.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QMetaObject>
#include <QPixmap>
#include <algorithm>
#include <cstdio>

#include "windowsystem.h"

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

bool TApplication::CheckDisplay(const char* programPath) {
#ifdef __linux__
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fprintf(stderr,
                     "project1: no display to show the windows on; run it under Xvfb, e.g. "
                     "xvfb-run -a %s\n",
                     programPath && *programPath ? programPath : "project1");
        return false;
    }
#else
    (void)programPath;
#endif
    return true;
}

void TApplication::SetTitle(const QString& title) {
    // The name, not the display name: the display name would be added to every window title.
    QCoreApplication::setApplicationName(title);
    // Lets a desktop match the windows to the installed desktop entry of that name and its icon.
    QGuiApplication::setDesktopFileName(title);
}

void TApplication::Initialize() {
    // Which window's close ends the program is decided here, not by Qt's last-window rule.
    QApplication::setQuitOnLastWindowClosed(false);
    PrepareWindowSystem();
    // The windows were laid out for a face of Arial's metrics at 12 pixels; where Arial itself is
    // missing, Liberation Sans has the same metrics.
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(12);
    QApplication::setFont(font);
    // The icon's images are linked into the program as resources; a test build may lack them.
    // Every size given here is decoded and sent to the window system at start-up, so only the
    // small ones; the desktop takes its large icons from the installed theme or the executable's
    // resources instead. PROJECT1_ICON_SIZES are those the build has (src/resources).
    constexpr int kLargestWindowIcon = 64;
    QIcon icon;
    for (const int size : {PROJECT1_ICON_SIZES}) {
        if (size > kLargestWindowIcon) continue;
        // A named format, not guessed: guessing loads every image plugin to ask it.
        QImageReader reader(QStringLiteral(":/icons/project1-%1.png").arg(size), "png");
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
            if (running_) EndEventLoop(0);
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
