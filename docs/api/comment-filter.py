"""Doxygen's input filter for the installed headers: their plain // comments become
documentation comments (/// before a declaration, ///< after one on its line), and a
comment that stands over a run of declarations without a blank line between them (a
getter and its setter) becomes the documentation of each of them, as a member group. Each
line keeps its number, so that Doxygen's warnings point into the header as it is."""
import re, sys

def is_decl(s):
    """Whether the line is a whole declaration of its own: not blank, no comment, no
    directive or access label, and no brace left open or closed from another line."""
    s = s.strip()
    return bool(s) and not s.startswith("//") and not s.startswith("#") and \
        not re.match(r"(public|private|protected)\s*:", s) and s.count("{") == s.count("}")


def several(s):
    """Whether the declaration declares several names (int a, b;): a comma outside any
    brackets. The comment over it is then given to each, as a member group."""
    depth = 0
    for c in s.split("//")[0]:
        if c in "([{<":
            depth += 1
        elif c in ")]}>":
            depth -= 1
        elif c == "," and depth == 0:
            return True
    return False


def escape(text):
    """The comments are plain text: Doxygen's special characters in them, outside `code`
    spans, are escaped, so that "\\n" stays itself, <device> is no HTML tag and #NN or
    ::numlock no link request."""
    parts = text.split("`")
    for p in range(0, len(parts), 2):
        parts[p] = re.sub(r"[\\@&%#<>]", r"\\\g<0>", parts[p])
        parts[p] = re.sub(r"(?<![\w])::", r"\\::", parts[p])
    return "`".join(parts)


def comment(line):
    """A // comment line as a /// one."""
    head, _, text = line.partition("//")
    return head + "///" + escape(text)


def trailing(line):
    """A comment after a declaration on its line documents that declaration; it is a
    closed /**< */ block, so that the end of a member group can follow it on the line."""
    m = re.match(r"(\s*\S.*?)  // (.*)$", line)
    # A note to a linter (NOLINT) documents nothing.
    if not m or "*/" in m.group(2) or m.group(2).startswith("NOLINT"):
        return line
    return m.group(1) + "  /**< " + escape(m.group(2)) + " */"

lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
out = []
i = 0
n = len(lines)
while i < n:
    s = lines[i].lstrip()
    if s.startswith("//") and not s.startswith("///"):
        j = i
        while j < n and lines[j].lstrip().startswith("//"):
            out.append(comment(lines[j])); j += 1
        # The run of declarations the comment stands over, up to a blank line.
        k = j
        while k < n and is_decl(lines[k]):
            k += 1
        if k - j >= 2 or (k - j == 1 and several(lines[j])):
            members = [trailing(line) for line in lines[j:k]]
            members[0] = "/**@{*/ " + members[0]
            members[-1] += " /**@}*/"
            out.extend(members)
            i = k
        else:
            i = j
        continue
    out.append(trailing(lines[i]))
    i += 1
sys.stdout.write("\n".join(out))
