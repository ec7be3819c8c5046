#!/usr/bin/env python3
"""Writes the reflected-type lists of the registration functions.

Every ENGINE_REFLECT block of a folder (also those written by a helper macro of its file) gets an
ENGINE_REGISTER line in that folder's registration function, between the lines
"// reflected types: begin" and "// reflected types: end" of its .cpp, together with the includes
between "// reflected headers: begin" and "// reflected headers: end". Other lines of those files
are left as they are. Run from the source root: scripts/registration-lists.py [--check]
(--check writes nothing and exits 1 when a list is out of date).
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# folder prefix -> registration source (relative to the root); longest prefix wins.
FOLDERS = {
    "platform/animation": "platform/animation/AnimationRegistration.cpp",
    "platform/assets": "platform/assets/AssetsRegistration.cpp",
    "platform/sdk": "platform/sdk/SdkRegistration.cpp",
    "platform/ui": "platform/ui/UiRegistration.cpp",
    "foundation": "foundation/FoundationRegistration.cpp",
    "services": "services/ServicesRegistration.cpp",
    "economy": "economy/EconomyRegistration.cpp",
    "components": "components/ComponentsRegistration.cpp",
    "presentation": "presentation/PresentationRegistration.cpp",
    "ui": "ui/UiRegistration.cpp",
    "stages": "stages/StagesRegistration.cpp",
    "devtools": "devtools/DevtoolsRegistration.cpp",
    "content/scenes": "content/scenes/ScenesRegistration.cpp",
}
SCANNED = ["platform", "foundation", "services", "economy", "components", "presentation", "ui", "stages",
           "devtools", "content"]

REFLECT = re.compile(r"^\s*ENGINE_REFLECT\((.*)\)\s*\{")
DEFINE = re.compile(r"^#define\s+(\w+)\(([^)]*)\)")


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def split_args(text):
    args, depth, cur = [], 0, ""
    for ch in text:
        if ch in "<([":
            depth += 1
        elif ch in ">)]":
            depth -= 1
        if ch == "," and depth == 0:
            args.append(cur.strip())
            cur = ""
        else:
            cur += ch
    if cur.strip():
        args.append(cur.strip())
    return args


def reflected_types(text):
    """The types of the file's blocks, in file order, with macro-written blocks expanded."""
    lines = strip_comments(text).split("\n")
    types, macros, i = [], {}, 0
    while i < len(lines):
        line = lines[i]
        m = DEFINE.match(line.strip())
        if m:
            body = [line]
            while body[-1].rstrip().endswith("\\") and i + 1 < len(lines):
                i += 1
                body.append(lines[i])
            found = [REFLECT.match(b.rstrip().rstrip("\\")) for b in body]
            found = [f.group(1).strip() for f in found if f]
            if found:
                macros[m.group(1)] = ([p.strip() for p in m.group(2).split(",")], found)
            i += 1
            continue
        r = REFLECT.match(line)
        if r:
            types.append(r.group(1).strip())
        else:
            for name, (params, bodies) in macros.items():
                c = re.match(r"^\s*" + name + r"\((.*)\)\s*;?\s*$", line)
                if c:
                    args = split_args(c.group(1))
                    for b in bodies:
                        t = b
                        for p, a in zip(params, args):
                            t = re.sub(r"\b" + re.escape(p) + r"\b", a, t)
                        types.append(t)
        i += 1
    return types


def folder_of(rel):
    best = None
    for prefix in FOLDERS:
        if rel.startswith(prefix + "/") and (best is None or len(prefix) > len(best)):
            best = prefix
    return best


def headers_below(prefix):
    out = []
    for base, _, files in os.walk(os.path.join(ROOT, prefix)):
        for f in files:
            if f.endswith(".h"):
                out.append(os.path.relpath(os.path.join(base, f), ROOT))
    return sorted(out)


_header_text = {}


def header_text(rel):
    if rel not in _header_text:
        with open(os.path.join(ROOT, rel), encoding="utf-8") as f:
            _header_text[rel] = strip_comments(f.read())
    return _header_text[rel]


def defining_header(spelling, source, candidates):
    plain = re.sub(r"<.*>", "", spelling)
    names = [n for n in plain.split("::") if n]
    stem = os.path.splitext(source)[0] + ".h"
    for name in reversed(names):
        pattern = re.compile(r"^\s*(template\s*<[^\n]*>\s*)?(class|struct)\s+(\[\[\w+\]\]\s+)?" + re.escape(name) +
                             r"\b(?![^\n]*;\s*$)|^\s*using\s+" + re.escape(name) + r"\s*=", re.M)
        hits = [h for h in candidates if pattern.search(header_text(h))]
        if not hits:
            continue
        if stem in hits:
            return stem
        same_dir = [h for h in hits if os.path.dirname(h) == os.path.dirname(source)]
        if len(same_dir) == 1:
            return same_dir[0]
        if len(hits) == 1:
            return hits[0]
        break
    if os.path.exists(os.path.join(ROOT, stem)):
        return stem
    raise SystemExit(f"{source}: cannot find the header of {spelling}")


def replace_region(text, begin, end, lines, path):
    pattern = re.compile(r"(^[ \t]*" + re.escape(begin) + r"\n)(.*?)(^[ \t]*" + re.escape(end) + r")", re.S | re.M)
    m = pattern.search(text)
    if not m:
        raise SystemExit(f"{path}: no '{begin}' ... '{end}' lines")
    indent = re.match(r"[ \t]*", m.group(1)).group(0)
    body = "".join(indent + l + "\n" if l else "\n" for l in lines)
    return text[: m.start(2)] + body + text[m.end(2):]


def main():
    check = "--check" in sys.argv
    per_folder = {prefix: [] for prefix in FOLDERS}
    for top in SCANNED:
        for base, _, files in os.walk(os.path.join(ROOT, top)):
            for f in sorted(files):
                if not f.endswith((".cpp", ".h")):
                    continue
                rel = os.path.relpath(os.path.join(base, f), ROOT)
                if rel == "platform/runtime/Reflection.h":
                    continue
                with open(os.path.join(ROOT, rel), encoding="utf-8") as fh:
                    types = reflected_types(fh.read())
                if not types:
                    continue
                prefix = folder_of(rel)
                if prefix is None:
                    raise SystemExit(f"{rel}: ENGINE_REFLECT blocks outside a folder with a registration function")
                per_folder[prefix].append((rel, types))
    stale = []
    for prefix, entries in per_folder.items():
        target = FOLDERS[prefix]
        path = os.path.join(ROOT, target)
        candidates = headers_below("platform" if prefix.startswith("platform/") else prefix)
        includes, registers = set(), []
        for rel, types in sorted(entries):
            for t in types:
                includes.add(defining_header(t, rel, candidates))
                registers.append(f"ENGINE_REGISTER(registration, {t});")
        with open(path, encoding="utf-8") as fh:
            text = fh.read()
        new = replace_region(text, "// reflected headers: begin", "// reflected headers: end",
                             [f'#include "{h}"' for h in sorted(includes)], target)
        new = replace_region(new, "// reflected types: begin", "// reflected types: end", registers, target)
        if new != text:
            stale.append(target)
            if not check:
                with open(path, "w", encoding="utf-8") as fh:
                    fh.write(new)
    if check and stale:
        print("out of date: " + ", ".join(stale))
        return 1
    for target in stale:
        print("wrote " + target)
    return 0


if __name__ == "__main__":
    sys.exit(main())
