#include "x11frameextents.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdint>

namespace platform {

namespace {

// How long the first showing waits for the manager to tell the frame's sides it was asked for.
// openbox and mutter's XWayland answer at once; a manager that lists the request and leaves it
// unanswered (KWin's XWayland now and then, the tests' late-frame manager) holds the showing this
// long, with the user's input kept waiting, before the window is left to its centre gravity.
constexpr std::chrono::milliseconds kFrameExtentsAnswerWait{500};

// Ends `loop` when the window's _NET_FRAME_EXTENTS change, as Qt's event reader hands the
// change to the GUI thread; the events stay Qt's.
class FrameExtentsChange : public QAbstractNativeEventFilter {
public:
    FrameExtentsChange(xcb_window_t window, xcb_atom_t extents, QEventLoop& loop)
        : window_(window), extents_(extents), loop_(loop) {
        qApp->installNativeEventFilter(this);
    }
    ~FrameExtentsChange() override { qApp->removeNativeEventFilter(this); }
    FrameExtentsChange(const FrameExtentsChange&) = delete;
    FrameExtentsChange& operator=(const FrameExtentsChange&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
        if (type != "xcb_generic_event_t") return false;
        if (FrameExtentsChanged(static_cast<const xcb_generic_event_t*>(message), window_,
                                extents_)) {
            loop_.quit();
        }
        return false;
    }

private:
    xcb_window_t window_;
    xcb_atom_t extents_;
    QEventLoop& loop_;
};

}  // namespace

bool ReadFrameExtents(const X11Session& session, xcb_window_t window, qreal ratio,
                      QMargins& margins) {
    const auto reply =
        Property(session.connection, window, session.frameExtents, XCB_ATOM_CARDINAL, 4);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) {
        return false;
    }
    // Left, right, top, bottom, in the screen's pixels rather than the program's.
    const auto* sides = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    const auto logical = [ratio](std::uint32_t side) { return qRound(side / ratio); };
    margins = QMargins(logical(sides[0]), logical(sides[2]), logical(sides[1]), logical(sides[3]));
    return true;
}

bool FrameExtentsChanged(const xcb_generic_event_t* event, xcb_window_t window,
                         xcb_atom_t extents) {
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    return change->window == window && change->atom == extents;
}

QMargins AskFrameExtentsBeforeMap(QWidget* window, const X11Session& session) {
    const auto id = static_cast<xcb_window_t>(window->winId());
    const qreal ratio = window->devicePixelRatioF();
    QMargins margins;
    if (ReadFrameExtents(session, id, ratio, margins)) return margins;

    QEventLoop loop;
    const FrameExtentsChange change(id, session.frameExtents, loop);
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = session.requestFrameExtents;
    xcb_send_event(session.connection, 0, session.root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(session.connection);
    // Nothing the user does is handled meanwhile. Shown on openbox 3.6 (Debian 12, Qt 6.4):
    // without the wait the sides are not yet told at the map, and under openbox both
    // test_under_each_window_manager_the_walk_ends_by_the_results_close_box and
    // test_at_twice_the_pixel_density_each_window_is_centred_with_its_frame fail.
    QTimer::singleShot(kFrameExtentsAnswerWait, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return ReadFrameExtents(session, id, ratio, margins) ? margins : QMargins();
}

}  // namespace platform
