#!/usr/bin/env python3
"""Writes the request and callback lists of both libraries from their public API headers.

Run by the build of the Python module (python/CMakeLists.txt): talvo_gen/ApiLists.h names
every request of the regular shape `int ReqX(TALVOYField* req)` and every callback, so a
request or callback added to the headers reaches Python with no edit of the binding. Other
methods (Init, Join, subscriptions, ...) are only named; the binding spells those out. A
callback whose parameters the binding cannot pass stops the build, naming it.

    gen_api.py INCLUDE_DIR OUTPUT_DIR

The lists (X-macros), in declaration order, base class first:
    TALVO_<LIB>_REQUESTS(X)   X(ReqName, TALVOYField)            int ReqName(TALVOYField*)
    TALVO_<LIB>_CALLBACKS(X)  X(OnName, (parameters), (names))  void OnName(parameters)
    TALVO_<LIB>_OTHERS(X)     X(Name)                           every other method
with <LIB> TRADER (TALVOTraderApi, CTALVOTraderApiEx, TALVOTraderSpi) or MD (TALVOMdApi,
TALVOMdAPIEx, TALVOMdSpi).
"""

import os
import re
import sys

LIBRARIES = [
    ("TRADER", [("TALVOTraderApi.h", "TALVOTraderApi"), ("TALVOTraderApiEx.h", "CTALVOTraderApiEx")],
     ("TALVOTraderApi.h", "TALVOTraderSpi")),
    ("MD", [("TALVOMdApi.h", "TALVOMdApi"), ("TALVOMdApiEx.h", "TALVOMdAPIEx")],
     ("TALVOMdApi.h", "TALVOMdSpi")),
]

RECORD = r"TALVO[A-Za-z0-9_]*Field"
METHOD = re.compile(r"(?:\b(?:virtual|static|explicit)\s+)*([A-Za-z_][\w:]*\s*[*&]?)\s*\b(\w+)\s*"
                    r"\(([^()]*)\)\s*(?:const\s*)?(override|=\s*0|=\s*delete|=\s*default)?\s*([;{])")
PARAMETER = re.compile(r"^(" + RECORD + r")\s*\*\s*(\w+)$|^(int|bool)\s+(\w+)$")
REQUEST_PARAMETER = re.compile(r"^(" + RECORD + r")\s*\*\s*(\w+)$")


class ParseError(Exception):
    pass


def without_comments(text):
    return re.sub(r"//[^\n]*", "", text)


def class_body(path, name):
    """The text between the braces of class `name`, comments removed."""
    with open(path, encoding="utf-8") as f:
        text = without_comments(f.read())
    m = re.search(r"\bclass\s+(?:TALVO_EXPORT\s+)?" + name + r"\b[^;{]*\{", text)
    if not m:
        raise ParseError("%s: class %s not found" % (path, name))
    depth, i = 1, m.end()
    while depth:
        if i >= len(text):
            raise ParseError("%s: class %s is not closed" % (path, name))
        depth += {"{": 1, "}": -1}.get(text[i], 0)
        i += 1
    return re.sub(r"\{[^{}]*\}", "{}", text[m.end():i - 1])  # inline bodies emptied


def methods(path, name):
    """(return type, method name, [parameters]) of every method of the class, in order."""
    out = []
    body = class_body(path, name)
    for m in METHOD.finditer(body):
        ret, method, params = m.group(1).strip(), m.group(2), m.group(3).strip()
        if method in (name, "operator") or ret in ("explicit", "virtual"):
            continue  # constructors
        parameters = [p.strip() for p in params.split(",")] if params else []
        out.append((re.sub(r"\s+", "", ret), method, parameters))
    # Every name called like a method must have been read as one: a declaration the pattern
    # misses would otherwise leave a request or callback out of the lists.
    read = {m[1] for m in out} | {name, "operator"}
    for called in re.findall(r"\b(\w+)\s*\(", body):
        if called not in read and not called.startswith("~"):
            raise ParseError("%s: %s: cannot read the declaration of %s" % (path, name, called))
    return out


def requests_and_others(include_dir, classes):
    requests, others, seen = [], [], set()
    for header, cls in classes:
        for ret, method, parameters in methods(os.path.join(include_dir, header), cls):
            if method in seen:
                continue  # an override of the base class's declaration
            seen.add(method)
            p = REQUEST_PARAMETER.match(parameters[0]) if len(parameters) == 1 else None
            if ret == "int" and method.startswith("Req") and p:
                requests.append((method, p.group(1)))
            else:
                others.append(method)
    return requests, others


def callbacks(include_dir, header, cls):
    out = []
    path = os.path.join(include_dir, header)
    for ret, method, parameters in methods(path, cls):
        if ret != "void" or not method.startswith("On"):
            raise ParseError("%s: %s::%s is not a callback (void On...)" % (path, cls, method))
        names = []
        for p in parameters:
            m = PARAMETER.match(p)
            if not m:
                raise ParseError("%s: %s::%s has a parameter the Python binding cannot pass: %s"
                                 % (path, cls, method, p))
            names.append(m.group(2) or m.group(4))
        out.append((method, ", ".join(parameters), ", ".join(names)))
    if not out:
        raise ParseError("%s: %s declares no callbacks" % (path, cls))
    return out


def macro(name, entries):
    if not entries:
        return "#define %s\n" % name
    return "#define %s \\\n    " % name + " \\\n    ".join(entries) + "\n"


def lists_header(include_dir):
    parts = [
        "// The requests and callbacks of both libraries, as X-macro lists: generated at build",
        "// time by cmake/gen_api.py from include/talvo/TALVO{Trader,Md}Api{,Ex}.h; do not edit.",
        "//   TALVO_<LIB>_REQUESTS(X)   X(ReqName, TALVOYField)            int ReqName(TALVOYField*)",
        "//   TALVO_<LIB>_CALLBACKS(X)  X(OnName, (parameters), (names))  void OnName(parameters)",
        "//   TALVO_<LIB>_OTHERS(X)     X(Name)                           any other method",
        "// Constant data; no thread concerns.",
        "#pragma once",
        "",
        "// clang-format off",
    ]
    for lib, api_classes, (spi_header, spi_class) in LIBRARIES:
        requests, others = requests_and_others(include_dir, api_classes)
        parts.append(macro("TALVO_%s_REQUESTS(X)" % lib,
                           ["X(%s, %s)" % r for r in requests]))
        parts.append(macro("TALVO_%s_OTHERS(X)" % lib, ["X(%s)" % o for o in others]))
        parts.append(macro("TALVO_%s_CALLBACKS(X)" % lib, [
            "X(%s, (%s), (%s))" % c for c in callbacks(include_dir, spi_header, spi_class)]))
    parts.append("// clang-format on")
    return "\n".join(parts) + "\n"


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: gen_api.py INCLUDE_DIR OUTPUT_DIR\n")
        return 2
    include_dir, out_dir = os.path.join(argv[1], "talvo"), argv[2]
    try:
        text = lists_header(include_dir)
    except ParseError as e:
        sys.stderr.write("gen_api.py: %s\n" % e)
        return 1
    os.makedirs(os.path.join(out_dir, "talvo_gen"), exist_ok=True)
    write_if_changed(os.path.join(out_dir, "talvo_gen", "ApiLists.h"), text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
