#include <QRect>
#include <QWidget>
#include <QWindow>

#include "nativeborder.h"
#include "tform.h"

namespace platform {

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
    const QRect place = FrameCentredPlace(designed, FrameMarginsBeforeShowing(window));
    if (!place.isNull()) window->setGeometry(place);
}

}  // namespace platform
