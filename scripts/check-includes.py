#!/usr/bin/env python3
"""Checks the project's includes: the layers, the Qt backend's floors, no include cycles
between units (an X.cpp with its X.h), and installed headers free of test probes.

Usage: check-includes.py [--root DIR]

Prints one line per problem and a summary line; exits 1 when there is a problem.
Standard library only, so that the format check runs it anywhere.
"""

import argparse
import os
import re
import sys
from collections import defaultdict, deque
from pathlib import Path

# The folders whose C++ files are checked. Each library is a tree: framework/, statusbar/,
# and every backends/NAME/.
SOURCE_TOPS = ["framework", "statusbar", "backends"]
SOURCE_SUFFIXES = {".h", ".cpp"}

# Layers that include no Qt header (nor any header of the Qt backend).
QT_FREE_TREES = ["framework", "statusbar", "backends/headless", "backends/system"]

# The Qt backend's floors, lowest first. A file may include files of its own room and of
# earlier rows; rooms on one row do not include each other. Files at the top of backends/qt
# are the widgetset. Files in folders the table does not name (reference/, tests/,
# examples/) are left out of this rule; while the backend is flat, every file is the
# widgetset and the rule has nothing to find.
QT_TREE = "backends/qt"
QT_FLOORS = [
    ["core"],
    ["accessibility", "dialogs", "keys"],
    ["peers"],
    ["widgetset"],
    ["host"],
    ["designer"],
    ["testing"],
]
# The room of each installed header of the Qt backend (backends/qt/include/...), by name.
QT_INSTALLED_ROOMS = {
    "QtWidgetset.h": "widgetset",
    "QtImage.h": "widgetset",
    "QtStatusBar.h": "host",
    "KeySource.h": "keys",
}
# Rooms that may also include the Qt-free system readers in backends/system/.
QT_SYSTEM_USERS = {"keys", "dialogs"}
SYSTEM_TREE = "backends/system"

# The Qt Quick face's floors, lowest first, as for the Qt backend: its peers (Qt Quick
# items), its widgetset (the files at the top of backends/quick), its QML types. Of the Qt
# backend it may include only the rooms that need Qt GUI alone, never Qt Widgets; the
# system readers come to it through keys/.
QUICK_TREE = "backends/quick"
QUICK_FLOORS = [
    ["peers"],
    ["widgetset"],
    ["item"],
]
QUICK_QT_ROOMS = {"core", "keys"}

# Names that only tests use: the probes and native-event drivers of the Qt widgetset.
# An installed header must not declare them; they belong in backends/qt/testing/.
PROBE_NAMES = [
    "PaintCount", "WidgetGeometry", "WidgetShown", "WidgetEnabled", "WindowTitle", "ToolTip",
    "Grab", "WidgetClass", "WidgetText", "ButtonDefault", "ButtonGlyphSize", "RadioItems",
    "RadioItemGeometry", "CheckedRadioItem", "ScrollBarShown", "MenuBarLines", "WindowModal",
    "WindowFixed", "WindowMaximized", "WindowMinimized", "WindowDialog", "WindowOwnerTitle",
    "WidgetFocused", "HelpWindowShown", "HelpWindowTitle", "HelpWindowText", "HelpWindowLinks",
    "HelpWindowFrame", "HelpWindowOwnerTitle", "ActiveModalBox", "ResizeWindowNatively",
    "MoveWindowNatively", "SendKey", "CloseWindowNatively", "MinimizeWindowNatively",
    "ClickNatively", "SendMouse", "ChooseMenuItemNatively", "PressHelpInMenu", "ClickHelpLink",
    "ClickHelpBack", "CloseHelpWindow", "AnswerModalBox", "TQtModalBox", "TQtMouseAction",
]
# The headless widgetset is a test widgetset by design: its installed header is what tests
# script and read (clock, key states, queued answers, paint counts), so the probe names are
# not looked for there. It still gets the friend check: its one friend, THeadlessPeer, is a
# class of that same installed header, which the rule below allows.
PROBE_EXEMPT_TREES = ["backends/headless"]

# A friend in an installed header is allowed only when the befriended class is itself
# defined in an installed header of the same library: two public classes of one design
# (a control and its parent). A friend that is a private class (only forward-declared in
# the installed header) is a back door into a public class for code that programs cannot
# see.

INCLUDE_RE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"\n]+)[>"]', re.M)
CONDITION_RE = re.compile(r"^[ \t]*#[ \t]*(if|ifdef|ifndef|elif|else|endif)\b(.*)$")
QT_HEADER_RE = re.compile(r"^Q[A-Za-z]")
FRIEND_RE = re.compile(r"\bfriend\s+(?:class\s+|struct\s+)?((?:::)?[A-Za-z_]\w*(?:::\w+)*)\s*;")
PROBE_RE = re.compile(r"\b(" + "|".join(PROBE_NAMES) + r")\b")


def strip_code(text, keep_strings):
    """The text with comments (and, unless keep_strings, string and character literals'
    contents) blanked out; newlines stay, so line numbers stay right."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "/" and i + 1 < n and text[i + 1] == "/":
            while i < n and text[i] != "\n":
                # A backslash at the end of a line comment continues it.
                if text[i] == "\\" and i + 1 < n and text[i + 1] == "\n":
                    out.append(" \n")
                    i += 2
                    continue
                out.append(" ")
                i += 1
        elif c == "/" and i + 1 < n and text[i + 1] == "*":
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append(re.sub(r"[^\n]", " ", text[i:end]))
            i = end
        elif c == "R" and i + 1 < n and text[i + 1] == '"' and not (
            i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_") and text[i - 1] not in "uU8L"
        ):
            # A raw string: R"delim( ... )delim".
            open_paren = text.find("(", i + 2)
            delim = text[i + 2 : open_paren] if open_paren >= 0 else ""
            end = text.find(")" + delim + '"', open_paren + 1) if open_paren >= 0 else -1
            end = n if end < 0 else end + len(delim) + 2
            body = text[i:end]
            out.append(body if keep_strings else re.sub(r"[^\n]", " ", body))
            i = end
        elif c == "'" and i > 0 and text[i - 1].isalnum():
            # A digit separator: 1'000.
            out.append(c)
            i += 1
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            body = text[i:j]
            out.append(body if keep_strings else c + " " * (len(body) - 2) + c)
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def blank_dead_blocks(text):
    """The text with `#if 0` (and `#if false`) blocks blanked, up to their #else, #elif or
    #endif; includes under any other condition count, as some build compiles them."""
    lines = text.split("\n")
    depth = 0  # nesting inside the dead block, 0 when live
    for k, line in enumerate(lines):
        m = CONDITION_RE.match(line)
        if depth:
            if m and m.group(1) in ("if", "ifdef", "ifndef"):
                depth += 1
            elif m and m.group(1) == "endif":
                depth -= 1
            elif m and m.group(1) in ("else", "elif") and depth == 1:
                depth = 0
                continue
            lines[k] = ""
        elif m and m.group(1) == "if" and m.group(2).strip() in ("0", "false"):
            depth = 1
    return "\n".join(lines)


class SourceFile:
    def __init__(self, rel, text):
        self.rel = rel  # path from the root, with "/"
        self.path = Path(rel)
        self.tree = tree_of(rel)
        self.code = blank_dead_blocks(strip_code(text, keep_strings=True))
        self.bare = blank_dead_blocks(strip_code(text, keep_strings=False))
        self.includes = []  # (line, "<" or '"', name)
        for m in INCLUDE_RE.finditer(self.code):
            line = self.code.count("\n", 0, m.start()) + 1
            self.includes.append((line, m.group(1), m.group(2).strip()))

    def line_of(self, offset):
        return self.bare.count("\n", 0, offset) + 1


def tree_of(rel):
    parts = rel.split("/")
    if parts[0] == "backends" and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0]


def is_installed(rel):
    return "/include/lumo/" in "/" + rel


def read_sources(root):
    files = {}
    for top in SOURCE_TOPS:
        for dirpath, dirnames, filenames in os.walk(root / top):
            dirnames[:] = sorted(d for d in dirnames if not d.startswith(("build", ".")))
            for name in sorted(filenames):
                if Path(name).suffix in SOURCE_SUFFIXES:
                    full = Path(dirpath) / name
                    rel = full.relative_to(root).as_posix()
                    files[rel] = SourceFile(rel, full.read_text(encoding="utf-8", errors="replace"))
    return files


class Resolver:
    """Finds the project file an include names, or None for system and Qt headers."""

    def __init__(self, files):
        self.files = files
        # Every include/ folder under the trees, as a compiler's -I would see it.
        self.include_dirs = sorted(
            {
                rel[: rel.index("/include/") + len("/include")]
                for rel in files
                if "/include/" in rel
            }
        )
        self.by_name = defaultdict(list)
        for rel in files:
            self.by_name[rel.rsplit("/", 1)[-1]].append(rel)

    def resolve(self, src, kind, name):
        name = os.path.normpath(name).replace(os.sep, "/")
        if kind == '"':
            # The including file's folder, then its ancestors up to the top of its tree.
            folder = src.path.parent
            tree_depth = len(Path(src.tree).parts)
            while True:
                candidate = os.path.normpath((folder / name).as_posix()).replace(os.sep, "/")
                if candidate in self.files:
                    return candidate
                if len(folder.parts) <= tree_depth:
                    break
                folder = folder.parent
        for inc in self.include_dirs:
            candidate = inc + "/" + name
            if candidate in self.files:
                return candidate
        if kind == '"':
            # A folder some library adds as include path: match by the name's tail, unique in
            # the including file's tree first, then across the project.
            tail = "/" + name
            base = name.rsplit("/", 1)[-1]
            matches = [rel for rel in self.by_name[base] if ("/" + rel).endswith(tail)]
            same_tree = [rel for rel in matches if tree_of(rel) == src.tree]
            if len(same_tree) == 1:
                return same_tree[0]
            if len(matches) == 1:
                return matches[0]
        return None


def make_units(files):
    """Maps each file to its unit: X.cpp with its X.h (and its private X_p.h) from the same
    folder, or else with its X.h from an include/ folder of the same tree. A unit is named by its .cpp's path without suffix, or
    its header's when it has no .cpp."""
    unit_of = {}
    headers = {rel for rel in files if rel.endswith(".h")}
    cpps = sorted(rel for rel in files if rel.endswith(".cpp"))
    claims = defaultdict(list)  # installed header -> the .cpp files that could own it
    for cpp in cpps:
        stem = cpp[: -len(".cpp")]
        unit_of[cpp] = stem
        # A private header X_p.h beside X.cpp holds more of X's parts, for the
        # backend's own tools: it belongs to X's unit.
        if stem + "_p.h" in headers:
            unit_of[stem + "_p.h"] = stem
        if stem + ".h" in headers:
            unit_of[stem + ".h"] = stem
            continue
        base = stem.rsplit("/", 1)[-1] + ".h"
        for h in headers:
            if h.endswith("/" + base) and "/include/" in h and tree_of(h) == tree_of(cpp):
                claims[h].append(cpp)
    for h, owners in claims.items():
        if h not in unit_of and len(owners) == 1:
            unit_of[h] = unit_of[owners[0]]
    for h in headers:
        unit_of.setdefault(h, h[: -len(".h")])
    return unit_of


def strongly_connected(nodes, edges):
    """Tarjan's strongly connected components, iterative; each as a sorted list."""
    index, low, on_stack = {}, {}, set()
    stack, result, counter = [], [], 0
    for start in nodes:
        if start in index:
            continue
        work = [(start, iter(edges[start]))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(edges[child])))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                result.append(sorted(component))
    return result


def shortest_cycle(start, members, edges):
    """The shortest unit path start -> ... -> start inside one component."""
    previous = {}
    queue = deque([start])
    seen = {start}
    while queue:
        node = queue.popleft()
        for child in sorted(edges[node]):
            if child not in members:
                continue
            if child == start:
                path = [node]
                while path[-1] != start:
                    path.append(previous[path[-1]])
                path.reverse()
                return path + [start]
            if child not in seen:
                seen.add(child)
                previous[child] = node
                queue.append(child)
    return [start]


def qt_room(rel):
    """The floor-plan room of a file of the Qt backend, or None when the table does not
    know its folder."""
    parts = rel[len(QT_TREE) + 1 :].split("/")
    if len(parts) == 1:
        return "widgetset"
    if parts[0] == "include":
        return QT_INSTALLED_ROOMS.get(parts[-1])
    rooms = {room for row in QT_FLOORS for room in row}
    return parts[0] if parts[0] in rooms else None


def qt_floor(room, floors=QT_FLOORS):
    for level, row in enumerate(floors):
        if room in row:
            return level
    raise KeyError(room)


def quick_room(rel):
    """The room of a file of the Qt Quick face, or None when its folder is not one."""
    parts = rel[len(QUICK_TREE) + 1 :].split("/")
    if len(parts) == 1:
        return "widgetset"
    rooms = {room for row in QUICK_FLOORS for room in row}
    return parts[0] if parts[0] in rooms else None


def check_quick(frm, line, written, to, unit_of):
    """The problem with one include of a file of the Qt Quick face, or None."""
    if unit_of[frm] == unit_of[to]:
        return None
    room = quick_room(frm)
    if room is None:
        return None
    dst_tree = tree_of(to)
    if dst_tree == QT_TREE:
        target_room = qt_room(to)
        if target_room not in QUICK_QT_ROOMS:
            rooms = ", ".join(sorted(QUICK_QT_ROOMS))
            return f"{frm}:{line}: {written}: the Qt Quick face may use only {rooms} of {QT_TREE}/"
        return None
    if dst_tree in (SYSTEM_TREE,):
        return f"{frm}:{line}: {written}: the Qt Quick face reads the system through {QT_TREE}/keys/"
    if dst_tree != QUICK_TREE:
        return None
    target_room = quick_room(to)
    if target_room in (None, room):
        return None
    if qt_floor(target_room, QUICK_FLOORS) >= qt_floor(room, QUICK_FLOORS):
        return f"{frm}:{line}: {written}: {room} may not include {target_room} ({to})"
    return None


def find_links(files, resolver):
    """Every include of a project file, as (from, line, as written, to)."""
    links = []
    for src in files.values():
        for line, kind, name in src.includes:
            target = resolver.resolve(src, kind, name)
            if target is not None and target != src.rel:
                written = f"<{name}>" if kind == "<" else f'"{name}"'
                links.append((src.rel, line, written, target))
    return links


def check_layers(files, links, unit_of):
    problems = []
    for src in files.values():
        if src.tree not in QT_FREE_TREES:
            continue
        for line, kind, name in src.includes:
            if kind == "<" and QT_HEADER_RE.match(name):
                problems.append(
                    f"{src.rel}:{line}: Qt header <{name}> in a Qt-free layer ({src.tree}/)"
                )
    for frm, line, written, to in links:
        src_tree, dst_tree = tree_of(frm), tree_of(to)
        if src_tree in QT_FREE_TREES and dst_tree in (QT_TREE, QUICK_TREE):
            problems.append(
                f"{frm}:{line}: {written} is the Qt backend's, in a Qt-free layer ({src_tree}/)"
            )
        if src_tree == QUICK_TREE:
            problem = check_quick(frm, line, written, to, unit_of)
            if problem:
                problems.append(problem)
            continue
        # The Qt backend's floors; a unit's .cpp may include its own header wherever it is.
        if src_tree != QT_TREE or unit_of[frm] == unit_of[to]:
            continue
        room = qt_room(frm)
        if room is None:
            continue
        if dst_tree == SYSTEM_TREE:
            if room not in QT_SYSTEM_USERS:
                users = ", ".join(sorted(QT_SYSTEM_USERS))
                problems.append(
                    f"{frm}:{line}: {written}: {room} may not use {SYSTEM_TREE}/ (only {users})"
                )
            continue
        target_room = qt_room(to) if dst_tree == QT_TREE else None
        if target_room in (None, room):
            continue
        if qt_floor(target_room) >= qt_floor(room):
            problems.append(f"{frm}:{line}: {written}: {room} may not include {target_room} ({to})")
    return problems


def check_cycles(links, unit_of):
    """One problem per include cycle between units, with one chain of includes that closes
    it; and the number of units."""
    units = sorted(set(unit_of.values()))
    edges = {u: set() for u in units}
    witness = {}  # (unit, unit) -> the first include that makes the edge
    for frm, line, written, to in sorted(links, key=lambda link: (link[0], link[1])):
        a, b = unit_of[frm], unit_of[to]
        if a != b:
            edges[a].add(b)
            witness.setdefault((a, b), (frm, line, written))
    components = strongly_connected(units, {u: sorted(edges[u]) for u in units})
    problems = []
    for component in sorted(c for c in components if len(c) > 1):
        lines = [f"include cycle: {', '.join(component)}"]
        path = shortest_cycle(component[0], set(component), edges)
        for a, b in zip(path, path[1:]):
            frm, line, written = witness[(a, b)]
            lines.append(f"  {frm}:{line}: #include {written}  ({a} -> {b})")
        problems.append("\n".join(lines))
    return problems, len(units)


# class [EXPORT_MACRO] Name [final] [: bases] {
CLASS_DEFINITION_RE = re.compile(
    r"\b(?:class|struct)\s+(?:[A-Z][A-Z0-9]*_[A-Z0-9_]*\s+)?(?!final\b)([A-Za-z_]\w*)"
    r"(?:\s+final)?\s*(?::[^;{]*)?\{"
)


def check_installed(files):
    """Installed headers: no test probes, no friends that are private classes."""
    problems = []
    installed = [f for f in files.values() if is_installed(f.rel)]
    public_classes = defaultdict(set)  # tree -> classes defined in its installed headers
    for f in installed:
        public_classes[f.tree].update(CLASS_DEFINITION_RE.findall(f.bare))
    for f in installed:
        if f.tree not in PROBE_EXEMPT_TREES:
            reported = set()
            for m in PROBE_RE.finditer(f.bare):
                if m.group(1) not in reported:
                    reported.add(m.group(1))
                    line = f.line_of(m.start())
                    name = m.group(1)
                    problems.append(f"{f.rel}:{line}: test probe {name} in an installed header")
        for m in FRIEND_RE.finditer(f.bare):
            if m.group(1).rsplit("::", 1)[-1] not in public_classes[f.tree]:
                problems.append(
                    f"{f.rel}:{f.line_of(m.start())}: friend {m.group(1)} in an installed header, "
                    "a class that the library does not install"
                )
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument(
        "--root",
        type=Path,
        default=Path(__file__).resolve().parent.parent,
        help="the checkout to check (default: the one holding this script)",
    )
    root = parser.parse_args().root.resolve()
    if not (root / "framework").is_dir():
        print(f"check-includes: {root} has no framework/ folder", file=sys.stderr)
        return 2

    files = read_sources(root)
    unit_of = make_units(files)
    links = find_links(files, Resolver(files))
    cycles, unit_count = check_cycles(links, unit_of)
    problems = check_layers(files, links, unit_of) + cycles + check_installed(files)
    for p in problems:
        print(p)
    if problems:
        print(
            f"check-includes: {len(problems)} problem(s) in {len(files)} files, "
            f"{len(cycles)} include cycle(s) among {unit_count} units"
        )
        return 1
    print(
        f"check-includes: {unit_count} units, no include cycles, layers kept, "
        "installed headers free of test probes"
    )
    return 0


if __name__ == "__main__":
    sys.exit(main())
