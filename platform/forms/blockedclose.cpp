/*
 * Catches the window manager's close request to a top-level window that a modal window blocks and
 * offers it to a callback before Qt sees it. The filter looks up the WM_PROTOCOLS and
 * WM_DELETE_WINDOW atoms once, when it is built. It then checks each X event for a client message
 * naming both atoms and finds the blocked widget it targets. It swallows the message only when the
 * callback accepts it. WatchBlockedCloses installs at most one filter, and only on the xcb
 * platform.
 */
#include "platform/forms/blockedclose.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>

namespace forms {
namespace {

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    // A failed request gives a null reply, so the atom falls back to XCB_ATOM_NONE; free accepts
    // the null reply.
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

class BlockedCloseFilter : public QAbstractNativeEventFilter {
public:
    BlockedCloseFilter(xcb_connection_t* connection, bool (*onClose)(QWidget*))
        : protocols_(atomNamed(connection, "WM_PROTOCOLS")), deleteWindow_(atomNamed(connection, "WM_DELETE_WINDOW")),
          onClose_(onClose)
    {
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The high bit marks an event sent by another client, which is how the window manager
        // delivers the close request, so it is masked off before comparing.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* client = static_cast<const xcb_client_message_event_t*>(message);
        // A close request is a 32-bit WM_PROTOCOLS message whose first data word is the
        // WM_DELETE_WINDOW atom.
        if (client->type != protocols_ || client->format != 32 || client->data.data32[0] != deleteWindow_)
            return false;
        QWidget* window = blockedWindow(client->window);
        // Returning true keeps the message from Qt; false leaves it to Qt as usual.
        return window && onClose_(window);
    }

private:
    // The top-level window behind `id` while a modal window that is not it, nor inside it, is open.
    static QWidget* blockedWindow(xcb_window_t id)
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->internalWinId() == WId(id))
                return window == modal || window->isAncestorOf(modal) ? nullptr : window;
        return nullptr;
    }

    xcb_atom_t protocols_;
    xcb_atom_t deleteWindow_;
    bool (*onClose_)(QWidget*);
};

} // namespace

void WatchBlockedCloses(bool (*onClose)(QWidget* window))
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection())
        return;
    // Lives as long as the program's event loops.
    static BlockedCloseFilter* filter = nullptr;
    // Only the first successful call installs a filter; the callback passed in later calls is
    // never used.
    if (filter)
        return;
    filter = new BlockedCloseFilter(x11->connection(), onClose);
    qApp->installNativeEventFilter(filter);
}

} // namespace forms
