#include "x11centreaftermap.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include "nativeframe.h"
#include "x11frameextents.h"

namespace platform {

namespace {

// Shown on KWin 5.27's XWayland (Debian 12, Qt 6.4) and mutter 48's (Debian 13, Qt 6.8), which
// tell the frame only after the map or ignore the centre gravity; without it
// test_the_intro_as_the_compositor_has_it[kwin-xcb] fails. Left in place after its first check,
// test_a_window_the_user_moves_stays_where_it_was_put fails under openbox and late-frame,
// test_on_xwayland_a_window_the_compositor_moves_stays_where_it_was_put on mutter and kwin-xcb.
class CentreOnceFramed : public QObject, public QAbstractNativeEventFilter {
public:
    CentreOnceFramed(QWidget* window, const X11Session& session)
        : QObject(window),
          window_(window),
          session_(session),
          id_(static_cast<xcb_window_t>(window->winId())) {
        qApp->installNativeEventFilter(this);
    }
    ~CentreOnceFramed() override { qApp->removeNativeEventFilter(this); }
    CentreOnceFramed(const CentreOnceFramed&) = delete;
    CentreOnceFramed& operator=(const CentreOnceFramed&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
        if (type != "xcb_generic_event_t" || checkQueued_) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        bool ours = false;
        switch (event->response_type & 0x7f) {
            case XCB_PROPERTY_NOTIFY:
                ours = FrameExtentsChanged(event, id_, session_.frameExtents);
                break;
            case XCB_CONFIGURE_NOTIFY:
                ours = reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == id_;
                break;
            case XCB_EXPOSE:
                ours = reinterpret_cast<const xcb_expose_event_t*>(event)->window == id_;
                break;
            default:
                break;
        }
        // Looked at once Qt has handled the event, so its idea of the window's place is current.
        if (ours) {
            checkQueued_ = true;
            QMetaObject::invokeMethod(this, &CentreOnceFramed::check, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void check() {
        checkQueued_ = false;
        if (!window_ || !window_->isVisible()) {
            deleteLater();
            return;
        }
        const qreal ratio = window_->devicePixelRatioF();
        QMargins frame;
        if (!ReadFrameExtents(session_, id_, ratio, frame)) return;
        xcb_connection_t* connection = session_.connection;
        const auto attributes = Take(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, id_), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) return;
        const auto inside = Take(xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, id_, session_.root, 0, 0), nullptr));
        deleteLater();
        if (!inside) return;
        const QPoint shown(qRound(inside->dst_x / ratio), qRound(inside->dst_y / ratio));
        const QRect place = FrameCentredPlace(window_->size(), frame);
        const QPoint off = shown - place.topLeft();
        // A pixel off is a frame side of odd width halved, not worth a jump.
        if (!place.isNull() && (qAbs(off.x()) > 1 || qAbs(off.y()) > 1)) {
            window_->setGeometry(place);
        }
    }

    QPointer<QWidget> window_;
    const X11Session& session_;
    xcb_window_t id_;
    bool checkQueued_ = false;
};

}  // namespace

void CentreOnceFramedAfterMap(QWidget* window, const X11Session& session) {
    // A check left from an earlier showing that was never placed gives way to this one's.
    const QObjectList children = window->children();
    for (QObject* child : children) delete dynamic_cast<CentreOnceFramed*>(child);
    new CentreOnceFramed(window, session);
}

}  // namespace platform
