#!/usr/bin/env python3
"""Runs a command on an X server of its own and stops the server when the command ends.

    xvfb.py COMMAND [ARG...]

The server is an Xvfb on the first free display of the range that LUMO_TEST_DISPLAYS
gives (FIRST-LAST; :90 to :189 by default), as the end-to-end tests' own servers are, so
that suites running side by side keep to ranges of their own. The command runs with
DISPLAY naming the server and Qt on its xcb platform, and its exit code is this one's.
"""

import os
import re
import subprocess
import sys
import time

DEFAULT_DISPLAYS = (90, 189)


def display_range():
    """The displays LUMO_TEST_DISPLAYS gives, first and last."""
    value = os.environ.get("LUMO_TEST_DISPLAYS", "")
    if not value:
        return DEFAULT_DISPLAYS
    match = re.fullmatch(r"([0-9]+)-([0-9]+)", value)
    if not match or int(match[1]) > int(match[2]):
        sys.exit(f'xvfb.py: LUMO_TEST_DISPLAYS is "{value}": it takes the X displays the '
                 "tests may use as FIRST-LAST, such as 90-189")
    return int(match[1]), int(match[2])


def lock_owner(number):
    """The pid in the display's lock file, 0 when there is none."""
    try:
        with open(f"/tmp/.X{number}-lock") as lock:
            return int(lock.read().strip() or 0)
    except (OSError, ValueError):
        return 0


def alive(pid):
    try:
        os.kill(pid, 0)
    except PermissionError:
        return True
    except OSError:
        return False
    return True


def plain_environment():
    """The environment for the X server and the X tools: without the sanitizer's runtime
    that a test of the sanitizer build preloads into Python."""
    return {k: v for k, v in os.environ.items() if k not in ("LD_PRELOAD", "ASAN_OPTIONS")}


def start_server():
    """Starts Xvfb on the first free display of the range; returns it and its name."""
    first, last = display_range()
    env = plain_environment()
    for number in range(first, last + 1):
        # A display whose lock names a live process is taken; Xvfb replaces a stale lock.
        owner = lock_owner(number)
        if owner and alive(owner):
            continue
        name = f":{number}"
        server = subprocess.Popen(
            ["Xvfb", name, "-noreset", "-nolisten", "tcp", "-screen", "0", "1024x768x24"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            env=env)
        # Start-up takes a fraction of a second; a display that another server took in
        # the meantime makes this one exit at once.
        deadline = time.monotonic() + 15
        while server.poll() is None and time.monotonic() < deadline:
            if lock_owner(number) == server.pid and subprocess.run(
                    ["xdotool", "getdisplaygeometry"], env=dict(env, DISPLAY=name),
                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
                return server, name
            time.sleep(0.01)
        stop_server(server)
    sys.exit(f"xvfb.py: cannot start Xvfb on any display :{first}..:{last} (LUMO_TEST_DISPLAYS)")


def stop_server(server):
    server.terminate()
    try:
        server.wait(10)
    except subprocess.TimeoutExpired:
        server.kill()
        server.wait()


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    server, name = start_server()
    try:
        env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb")
        env.pop("WAYLAND_DISPLAY", None)
        return subprocess.run(sys.argv[1:], env=env).returncode
    finally:
        stop_server(server)


if __name__ == "__main__":
    sys.exit(main())
