#!/usr/bin/python3
"""Reads what a program tells screen readers, from the accessibility bus (AT-SPI) of the
session given by DBUS_SESSION_BUS_ADDRESS, for the end-to-end tests.

  atspi-reader.py tree APP OUT
      Writes the tree of the application named APP to OUT, one line per object:
      its depth, role and name, separated by tabs. Exits with 2 when no such
      application is on the bus.
  atspi-reader.py names APP OUT READY SECONDS
      Writes to OUT, as they come, the role and new name of each object of APP whose
      name changes, one line each; creates READY once it listens, and ends after
      SECONDS.

Exits with 3 when the AT-SPI bindings (python3-pyatspi) are missing.
"""

import sys

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError) as error:
    print(f"atspi-reader: no AT-SPI bindings ({error}); install python3-pyatspi",
          file=sys.stderr)
    sys.exit(3)


def find_application(name):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == name:
            return app
    return None


def role_of(accessible):
    return accessible.get_role().value_nick


def write_tree(accessible, depth, out):
    out.write(f"{depth}\t{role_of(accessible)}\t{accessible.get_name()}\n")
    for i in range(accessible.get_child_count()):
        child = accessible.get_child_at_index(i)
        if child is not None:
            write_tree(child, depth + 1, out)


def tree(app_name, out_path):
    app = find_application(app_name)
    if app is None:
        return 2
    # Names are read afresh, not from what this process may have cached.
    Atspi.Accessible.clear_cache(app)
    with open(out_path, "w", encoding="utf-8") as out:
        write_tree(app, 0, out)
    return 0


def names(app_name, out_path, ready_path, seconds):
    out = open(out_path, "w", encoding="utf-8", buffering=1)

    def changed(event):
        source = event.source
        try:
            if source.get_application().get_name() != app_name:
                return
            Atspi.Accessible.clear_cache(source)
            out.write(f"{role_of(source)}\t{source.get_name()}\n")
        except GLib.Error:
            pass

    listener = Atspi.EventListener.new(changed)
    listener.register("object:property-change:accessible-name")
    open(ready_path, "w").close()
    GLib.timeout_add(int(seconds * 1000), lambda: Atspi.event_quit() or False)
    Atspi.event_main()
    out.close()
    return 0


def main(args):
    if len(args) == 3 and args[0] == "tree":
        return tree(args[1], args[2])
    if len(args) == 5 and args[0] == "names":
        return names(args[1], args[2], args[3], float(args[4]))
    print(__doc__, file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
