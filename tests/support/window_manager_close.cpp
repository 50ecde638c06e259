/*
 * On X11 this builds a WM_PROTOCOLS client message carrying the WM_DELETE_WINDOW atom. It sends
 * the message straight to the window's X id over Qt's own xcb connection; any other platform or a
 * missing connection falls back to close(). atomNamed resolves each atom name with a blocking
 * round trip to the server.
 */
#include "tests/support/window_manager_close.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstring>
#include <xcb/xcb.h>

namespace {

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    // A zero only_if_exists flag creates the atom if needed. A null reply yields XCB_ATOM_NONE,
    // and the reply is freed with free() as xcb requires.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

} // namespace

void CloseAsWindowManager(QWidget* window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !connection) {
        window->close();
        return;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    // winId() gives the native X window id, creating a native window if the widget has none yet.
    message.window = xcb_window_t(window->winId());
    message.type = atomNamed(connection, "WM_PROTOCOLS");
    message.data.data32[0] = atomNamed(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With no propagation and an empty event mask, the event goes to the client that created the
    // window.
    xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // xcb buffers requests, so without a flush the message might not reach the server before the
    // test goes on.
    xcb_flush(connection);
}
