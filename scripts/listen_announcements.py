"""Drives the client's sign-in form over AT-SPI and reports the notifications the bus carries.

Run through scripts/listen-announcements, which provides the display and the buses.
"""

import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

SIGN_IN = {"Sign in", "Bejelentkezés"}
STEP_SECONDS = 1
# Long enough for the message's four seconds on show and its leaving.
LISTEN_SECONDS = 12

heard = []


def on_showing(event):
    source = event.source
    try:
        if source.get_role() != Atspi.Role.NOTIFICATION:
            return
        name = source.get_name()
    except GLib.Error:
        # Gone before it could be asked: a window of the start-up that closed.
        return
    line = f"object:state-changed:showing detail1={event.detail1} role=notification name={name!r}"
    heard.append(line)
    print(line, flush=True)


def descendants(node):
    try:
        count = node.get_child_count()
    except GLib.Error:
        return
    for index in range(count):
        try:
            child = node.get_child_at_index(index)
        except GLib.Error:
            continue
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find_client():
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(index)
        if app is not None and app.get_name().lower() == "obralin":
            return app
    return None


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def sign_in_form(app):
    nodes = [n for n in descendants(app) if showing(n)]
    fields = [n for n in nodes if n.get_role() in (Atspi.Role.TEXT, Atspi.Role.ENTRY, Atspi.Role.PASSWORD_TEXT)]
    buttons = [n for n in nodes if n.get_role() == Atspi.Role.PUSH_BUTTON and n.get_name() in SIGN_IN]
    if len(fields) >= 2 and buttons:
        return fields[0], fields[1], buttons[0]
    return None


def main():
    client = subprocess.Popen([sys.argv[1]])
    listener = Atspi.EventListener.new(on_showing)
    listener.register("object:state-changed:showing")
    try:
        form = None
        deadline = time.monotonic() + 60
        while form is None and time.monotonic() < deadline:
            time.sleep(STEP_SECONDS)
            app = find_client()
            form = sign_in_form(app) if app else None
        if form is None:
            app = find_client()
            seen = [(n.get_role_name(), n.get_name()) for n in descendants(app)] if app else []
            print(f"the sign-in form never appeared on the bus; the client shows {seen}", flush=True)
            return 1
        email, password, button = form
        print(f"sign-in form found: fields {email.get_name()!r}, {password.get_name()!r}; button {button.get_name()!r}",
              flush=True)
        Atspi.EditableText.set_text_contents(email, "anna@example.hu")
        Atspi.EditableText.set_text_contents(password, "abcdefgh")
        Atspi.Action.do_action(button, 0)
        print("pressed the sign-in button; listening", flush=True)

        loop = GLib.MainLoop()
        GLib.timeout_add_seconds(LISTEN_SECONDS, loop.quit)
        loop.run()
        appeared = [line for line in heard if "detail1=1" in line]
        print(f"notifications announced: {len(appeared)}", flush=True)
        return 0 if len(appeared) == 1 else 1
    finally:
        listener.deregister("object:state-changed:showing")
        client.terminate()
        client.wait()


if __name__ == "__main__":
    sys.exit(main())
