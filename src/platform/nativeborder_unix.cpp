#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "nativeborder.h"
#include "waylandframe.h"
#include "x11session.h"

namespace platform {

namespace {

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

// Whether the X event tells that `window`'s _NET_FRAME_EXTENTS (`extents`) changed.
bool FrameExtentsChanged(const xcb_generic_event_t* event, xcb_window_t window,
                         xcb_atom_t extents) {
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    return change->window == window && change->atom == extents;
}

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

// Once the manager has shown the window and told its frame's sides, moves the window so that its
// whole frame is centred, where the manager placed it otherwise (told the sides only after the
// map, or ignored the centre gravity); once per showing, so a window the user moves stays put.
// Shown on KWin 5.27's XWayland (Debian 12, Qt 6.4) and mutter 48's (Debian 13, Qt 6.8); without
// it test_the_intro_as_the_compositor_has_it[kwin-xcb] fails. Left in place after its first
// check, test_a_window_the_user_moves_stays_where_it_was_put fails under openbox and late-frame,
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

// ICCCM's WM_SIZE_HINTS: 18 longs, the flags first and the window gravity last.
constexpr std::size_t kSizeHintsLongs = 18;
constexpr std::uint32_t kWindowGravityGiven = 1u << 9;
constexpr std::uint32_t kCenterGravity = 5;

}  // namespace

void SetSingleBorder(QWidget* window) {
    const X11Session* session = Session();
    if (!session) {
        // Where the window system has no such border, a window of fixed size comes closest.
        window->setFixedSize(window->size());
        return;
    }
    // Where the manager would let the edges be dragged or another program resize the window,
    // a fixed size is what it honours.
    if (session->managerHonoursMotifResize) {
        window->setMinimumSize(window->size());
    } else {
        window->setFixedSize(window->size());
    }
    // The Motif hints: which functions the window manager offers and which decorations it draws.
    enum : std::uint32_t { kFunctions = 1, kDecorations = 2 };
    // No resize function (2), so the window manager lets no edge be dragged.
    enum : std::uint32_t { kMove = 4, kMinimise = 8, kMaximise = 16, kClose = 32 };
    enum : std::uint32_t {
        kBorder = 2,
        kTitle = 8,
        kMenu = 16,
        kMinimiseBox = 32,
        kMaximiseBox = 64
    };
    const std::uint32_t hints[5] = {kFunctions | kDecorations,
                                    kMove | kMinimise | kMaximise | kClose,
                                    kBorder | kTitle | kMenu | kMinimiseBox | kMaximiseBox, 0, 0};
    xcb_change_property(session->connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), session->motifHints,
                        session->motifHints, 32, 5, hints);
    xcb_flush(session->connection);
}

QMargins FrameMarginsBeforeShowing(QWidget* window) {
    const X11Session* session = Session();
    if (!session) {
        const QWindow* handle = window->windowHandle();
        return handle ? handle->frameMargins() : QMargins();
    }
    // Without a manager there is no frame; most managers centre it themselves (ShowFrameCentred).
    // Asked before the map, shown on openbox 3.6 and mutter 43's XWayland (Debian 12, Qt 6.4):
    // without it test_under_each_window_manager_the_walk_ends_by_the_results_close_box[openbox]
    // and test_the_intro_as_the_compositor_has_it[mutter] fail.
    if (session->placement != FramePlacement::AskFrameFirst) return {};
    const auto id = static_cast<xcb_window_t>(window->winId());
    const qreal ratio = window->devicePixelRatioF();
    QMargins margins;
    if (ReadFrameExtents(*session, id, ratio, margins)) return margins;

    QEventLoop loop;
    const FrameExtentsChange change(id, session->frameExtents, loop);
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = session->requestFrameExtents;
    xcb_send_event(session->connection, 0, session->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(session->connection);
    // The window manager answers at once; a busy one is not waited for long, and nothing the
    // user does is handled meanwhile. Shown on openbox 3.6 (Debian 12, Qt 6.4): without the wait
    // the sides are not yet told at the map, and under openbox both
    // test_under_each_window_manager_the_walk_ends_by_the_results_close_box and
    // test_at_twice_the_pixel_density_each_window_is_centred_with_its_frame fail.
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return ReadFrameExtents(*session, id, ratio, margins) ? margins : QMargins();
}

void ShowFrameCentred(QWidget* window, const std::function<void()>& show) {
    const X11Session* session = Session();
    if (!session) {
        show();
        AllowForToolkitFrame(window);
        return;
    }
    // A manager that has not told the frame's sides by now is left to centre it by gravity.
    QMargins told;
    const bool frameTold = session->placement == FramePlacement::AskFrameFirst &&
                           ReadFrameExtents(*session, static_cast<xcb_window_t>(window->winId()),
                                            window->devicePixelRatioF(), told);
    if (session->placement == FramePlacement::Unmanaged) {
        show();
        return;
    }
    // A check left from an earlier showing that was never placed gives way to this one's.
    const QObjectList children = window->children();
    for (QObject* child : children) delete dynamic_cast<CentreOnceFramed*>(child);
    new CentreOnceFramed(window, *session);
    if (frameTold) {
        show();
        return;
    }
    xcb_connection_t* connection = session->connection;
    // Centre gravity: the manager puts the frame's centre at the centre of the window's place.
    // Qt writes WM_NORMAL_HINTS, with a gravity of its own, just before it maps the window; with
    // the server held, the manager reads them only once the centre gravity is in them. Shown on
    // Qt 6.4 with xfwm4 4.18 and the tests' late-frame manager (Debian 12): without the hold the
    // window jumps once, and test_under_each_window_manager_the_walk_ends_by_the_results_close_box
    // fails under both.
    xcb_grab_server(connection);
    show();
    const auto id = static_cast<xcb_window_t>(window->winId());
    std::array<std::uint32_t, kSizeHintsLongs> hints{};
    if (const auto reply = Property(connection, id, XCB_ATOM_WM_NORMAL_HINTS,
                                    XCB_ATOM_WM_SIZE_HINTS, kSizeHintsLongs);
        reply && reply->format == 32) {
        const auto longs = std::min<std::size_t>(
            kSizeHintsLongs,
            static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4);
        std::memcpy(hints.data(), xcb_get_property_value(reply.get()), longs * 4);
    }
    hints[0] |= kWindowGravityGiven;
    hints[kSizeHintsLongs - 1] = kCenterGravity;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, kSizeHintsLongs, hints.data());
    xcb_ungrab_server(connection);
    xcb_flush(connection);
}

}  // namespace platform
