"""Doxygen's input filter for the installed headers: their plain // comments become
documentation comments (/// before a declaration, ///< after one on its line), and a
comment that stands over a run of declarations without a blank line between them (a
getter and its setter) becomes the documentation of each of them, as a member group. Each
line keeps its number, so that Doxygen's warnings point into the header as it is."""
import re, sys

def is_decl(s):
    s = s.strip()
    return bool(s) and not s.startswith("//") and not s.startswith("#") and \
        not re.match(r"(public|private|protected)\s*:", s) and not s.startswith("}")

lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
out = []
i = 0
n = len(lines)
while i < n:
    s = lines[i].lstrip()
    if s.startswith("//") and not s.startswith("///"):
        j = i
        while j < n and lines[j].lstrip().startswith("//"):
            out.append(lines[j].replace("//", "///", 1)); j += 1
        # The run of declarations the comment stands over, up to a blank line.
        k = j
        while k < n and is_decl(lines[k]):
            k += 1
        if k - j >= 2 and not lines[j].rstrip().endswith("{") or k - j >= 2 and ";" in lines[j]:
            out.append("/**@{*/ " + lines[j]);
            for m in range(j + 1, k - 1): out.append(lines[m])
            out.append(lines[k - 1] + " /**@}*/")
            i = k
        else:
            i = j
        continue
    out.append(re.sub(r"(\S.*?)  // ", r"\1  ///< ", lines[i], count=1))
    i += 1
sys.stdout.write("\n".join(out))
