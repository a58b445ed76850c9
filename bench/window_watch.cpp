// Times a window from outside its program, for programs the probe cannot enter: Windows builds
// under Wine, whose top-level windows are real X windows, children of the root when no window
// manager runs. Prints "ready" once it is watching the X server of $DISPLAY, then the
// CLOCK_MONOTONIC time in nanoseconds (the probe's clock) at which a top-level window titled
// <title> is first mapped, and ends. A window mapped before it is titled counts from the title.
//
//   window-watch <title>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string_view>

namespace {

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

template<typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template<typename Reply>
ReplyPointer<Reply> owned(Reply *reply)
{
    return {reply, &std::free};
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const auto reply = owned(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

class Watch
{
public:
    Watch(xcb_connection_t *connection, std::string_view title)
        : m_connection(connection)
        , m_title(title)
        , m_netWmName(atom(connection, "_NET_WM_NAME"))
    {
    }

    // Returns once the server applies the mask, so that no window mapped afterwards is missed.
    void start(xcb_window_t root)
    {
        watchEvents(root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
        owned(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    // True when the event shows the window sought mapped.
    bool found(const xcb_generic_event_t *event)
    {
        switch (event->response_type & 0x7f) {
        case XCB_MAP_NOTIFY: {
            const xcb_window_t window = reinterpret_cast<const xcb_map_notify_event_t *>(event)->window;
            if (titled(window))
                return true;
            // Its title may come later.
            watchEvents(window, XCB_EVENT_MASK_PROPERTY_CHANGE);
            return false;
        }
        case XCB_UNMAP_NOTIFY:
            watchEvents(reinterpret_cast<const xcb_unmap_notify_event_t *>(event)->window, XCB_EVENT_MASK_NO_EVENT);
            return false;
        case XCB_PROPERTY_NOTIFY: {
            const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            return isTitleProperty(change->atom) && titled(change->window);
        }
        default:
            return false;
        }
    }

private:
    void watchEvents(xcb_window_t window, uint32_t mask)
    {
        xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }

    bool isTitleProperty(xcb_atom_t property) const
    {
        return property == XCB_ATOM_WM_NAME || property == m_netWmName;
    }

    bool titled(xcb_window_t window) const
    {
        return hasTitle(window, m_netWmName) || hasTitle(window, XCB_ATOM_WM_NAME);
    }

    bool hasTitle(xcb_window_t window, xcb_atom_t property) const
    {
        const auto reply = owned(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr));
        if (!reply || reply->format != 8)
            return false;
        const std::string_view value(static_cast<const char *>(xcb_get_property_value(reply.get())),
                                     std::size_t(xcb_get_property_value_length(reply.get())));
        return value == m_title;
    }

    xcb_connection_t *m_connection;
    std::string_view m_title;
    xcb_atom_t m_netWmName;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-watch <title>\n");
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "window-watch: no X server at DISPLAY\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int skipped = 0; skipped < screenNumber; ++skipped)
        xcb_screen_next(&screens);

    Watch watch(connection, argv[1]);
    watch.start(screens.data->root);
    std::puts("ready");
    std::fflush(stdout);

    while (const auto event = owned(xcb_wait_for_event(connection))) {
        const long long receivedAt = monotonicNanoseconds();
        if (watch.found(event.get())) {
            std::printf("%lld\n", receivedAt);
            return 0;
        }
    }
    std::fprintf(stderr, "window-watch: the X server closed the connection\n");
    return 1;
}
