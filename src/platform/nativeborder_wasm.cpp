#include <emscripten/val.h>

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "nativeborder.h"
#include "tform.h"

namespace platform {

namespace {

// Tells the page the size of the frame just shown, title bar included, so that the page makes
// room for the whole of it where the browser's window is smaller (index.html).
void TellPageOfFrame(const QSize& frame) {
    using emscripten::val;
    val detail = val::object();
    detail.set("width", frame.width());
    detail.set("height", frame.height());
    val options = val::object();
    options.set("detail", detail);
    val::global("document")
        .call<bool>("dispatchEvent",
                    val::global("CustomEvent").new_(val("project1-window-shown"), options));
}

void CentreInPage(QWidget* window, const QSize& size) {
    const QRect place = FrameCentredPlace(size, FrameMarginsBeforeShowing(window));
    if (!place.isNull()) window->setGeometry(place);
}

// A shown window stays centred when the page changes its size: a turned phone, a resized
// browser, or the room the page made for the window.
void KeepCentredInPage(QWidget* window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || window->property("project1KeptCentred").toBool()) return;
    window->setProperty("project1KeptCentred", true);
    QObject::connect(screen, &QScreen::geometryChanged, window, [window] {
        if (window->isVisible()) CentreInPage(window, window->size());
    });
}

}  // namespace

void SetSingleBorder(QWidget* /*window*/) {
    // The page's windows have no edges to drag. The toolkit gives every window the page's size
    // until it is shown, so the size is fixed then, at the designed one (ShowFrameCentred).
}

QMargins FrameMarginsBeforeShowing(QWidget* window) {
    // The toolkit draws the title bar and border in the page and knows them once the window exists.
    const QWindow* handle = window->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void ShowFrameCentred(QWidget* window, const std::function<void()>& show) {
    // The toolkit shows every window filling the page (maximised), the designed size kept only as
    // the window's normal geometry; ours keep that size.
    const QSize designed = window->normalGeometry().size();
    window->setWindowState(window->windowState() & ~(Qt::WindowFullScreen | Qt::WindowMaximized));
    // A window of fixed border is fixed at its designed size and loses its maximise box only now,
    // as a title bar changed while the window filled the page shows no title.
    const auto* form = qobject_cast<const TForm*>(window);
    if (form && form->borderStyle() == TForm::bsSingle) {
        window->setFixedSize(designed);
        window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    }
    show();
    // The title bar takes its height in the page only once it is shown: the whole frame, now
    // known, is centred in the page.
    CentreInPage(window, designed);
    KeepCentredInPage(window);
    TellPageOfFrame(designed.grownBy(FrameMarginsBeforeShowing(window)));
}

}  // namespace platform
