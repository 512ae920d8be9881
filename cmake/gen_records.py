#!/usr/bin/env python3
"""Writes the member table of every API record from include/talvo/TALVOApiStruct.h.

Run by the build (cmake/TalvoGenerated.cmake). The public header stays the one hand-written
description of each record; this script turns it into X-macro lists (talvo_gen/RecordMembers.h)
and a source file of compile-time checks that each list covers its record exactly
(talvo_gen/RecordMembersCheck.cpp). It understands only what the header is made of: records
of long, int, short, double, char and char[N] members, comments, static_asserts and the
preamble. Anything else stops the build with the file and line, never a silent skip.

    gen_records.py HEADER OUTPUT_DIR
"""

import os
import re
import sys

# The member types a record may hold, with the kind the generated lists name and the width
# in bytes (LP64, which the header asserts).
SCALARS = {
    "long": ("Long", 8),
    "int": ("Int", 4),
    "short": ("Short", 2),
    "double": ("Double", 8),
    "char": ("Char", 1),
}

IDENT = r"[A-Za-z_][A-Za-z0-9_]*"
STRUCT_OPEN = re.compile(r"^struct\s+(" + IDENT + r")\s*\{\s*$")
MEMBER = re.compile(r"^\s+(.+?)\s+(" + IDENT + r")\s*(?:\[\s*(\d+)\s*\])?\s*;\s*(?://\s?(.*))?$")
COMMENT = re.compile(r"^\s*//\s?(.*)$")
PREAMBLE = re.compile(r"^(#pragma once|#include <[a-z]+>)\s*$")


class ParseError(Exception):
    pass


class Member:
    def __init__(self, name, ctype, kind, width, comment):
        self.name = name
        self.ctype = ctype  # as declared: "long", "char[13]"
        self.kind = kind
        self.width = width
        self.comment = comment


class Record:
    def __init__(self, name, doc):
        self.name = name
        self.doc = doc
        self.members = []


def fail(path, number, text):
    raise ParseError("%s:%d: %s" % (path, number, text))


def parse_member(path, number, line):
    m = MEMBER.match(line)
    if not m or "," in line.split("//")[0]:
        fail(path, number, "not a member declaration this generator knows: " + line.strip())
    ctype, name, length, comment = m.group(1), m.group(2), m.group(3), m.group(4)
    if ctype not in SCALARS:
        fail(path, number, "member type '%s' of %s is not known" % (ctype, name))
    comment = (comment or "").strip()
    if length is None:
        kind, width = SCALARS[ctype]
        return Member(name, ctype, kind, width, comment)
    if ctype != "char":
        fail(path, number, "array member %s is not a char text" % name)
    width = int(length)
    if width < 2:
        fail(path, number, "text member %s has no room for a character and its NUL" % name)
    return Member(name, "char[%d]" % width, "Text", width, comment)


def leading_doc(comment_lines):
    """The record's leading comment: its first paragraph as one line."""
    paragraph = []
    for text in comment_lines:
        if not text.strip():
            break
        paragraph.append(text.strip())
    return " ".join(paragraph)


def parse(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    records = []
    names = set()
    comments = []  # the comment lines right above the current line
    record = None
    statement = None  # a top-level statement that spans lines (static_assert)
    for number, line in enumerate(lines, 1):
        stripped = line.strip()
        if statement is not None:
            statement += " " + stripped
            if stripped.endswith(";"):
                statement = None
            continue
        if record is not None:
            if stripped == "};":
                if not record.members:
                    fail(path, number, "record %s has no members" % record.name)
                records.append(record)
                record = None
            elif not stripped or COMMENT.match(line):
                pass  # a note between members belongs to none of them
            else:
                member = parse_member(path, number, line)
                if any(m.name == member.name for m in record.members):
                    fail(path, number, "member %s appears twice in %s" % (member.name, record.name))
                record.members.append(member)
            continue
        m = STRUCT_OPEN.match(line)
        if m:
            name = m.group(1)
            if name in names:
                fail(path, number, "record %s is declared twice" % name)
            names.add(name)
            record = Record(name, leading_doc(comments))
            comments = []
            continue
        c = COMMENT.match(line)
        if c:
            comments.append(c.group(1))
            continue
        comments = []
        if not stripped or PREAMBLE.match(line):
            continue
        if stripped.startswith("static_assert("):
            if not stripped.endswith(";"):
                statement = stripped
            continue
        fail(path, number, "not understood outside a record: " + stripped)
    if record is not None:
        fail(path, len(lines), "record %s is not closed" % record.name)
    if statement is not None:
        fail(path, len(lines), "a static_assert is not closed")
    if not records:
        fail(path, len(lines), "no records found")
    return records


def c_string(text):
    out = []
    for ch in text:
        if ch in "\\\"":
            out.append("\\" + ch)
        elif ch == "?":
            out.append("\\?")  # no trigraph can form
        elif 0x20 <= ord(ch) < 0x7F:
            out.append(ch)
        else:
            for byte in ch.encode("utf-8"):
                out.append("\\%03o" % byte)
    return '"' + "".join(out) + '"'


def macro(name, entries):
    if not entries:
        return "#define %s\n" % name
    return "#define %s \\\n    " % name + " \\\n    ".join(entries) + "\n"


def members_header(records, source):
    parts = [
        "// The members of every API record, in declaration order, as X-macro lists: generated",
        "// at build time by cmake/gen_records.py from %s; do not edit." % source,
        "//   TALVO_RECORDS(R)                   R(Record) for every record",
        "//   TALVO_RECORD_DOCS(R)               R(Record, \"its leading comment\")",
        "//   TALVO_RECORD_MEMBERS_<Record>(X)   X(Record, member, \"its trailing comment\")",
        "//   TALVO_RECORD_LAYOUT_<Record>(X)    X(Record, member, Kind, width in bytes),",
        "//                                      Kind one of Long Int Short Double Char Text",
        "// Constant data; no thread concerns.",
        "#pragma once",
        "",
        "// clang-format off",
        "#define TALVO_RECORD_COUNT %d" % len(records),
        "",
        macro("TALVO_RECORDS(R)", ["R(%s)" % r.name for r in records]),
        macro("TALVO_RECORD_DOCS(R)", ["R(%s, %s)" % (r.name, c_string(r.doc)) for r in records]),
    ]
    for r in records:
        parts.append("// " + r.name + ": " + ", ".join(
            "%s %s" % (m.ctype, m.name) for m in r.members))
        parts.append(macro("TALVO_RECORD_MEMBERS_%s(X)" % r.name, [
            "X(%s, %s, %s)" % (r.name, m.name, c_string(m.comment)) for m in r.members]))
        parts.append(macro("TALVO_RECORD_LAYOUT_%s(X)" % r.name, [
            "X(%s, %s, %s, %d)" % (r.name, m.name, m.kind, m.width) for m in r.members]))
    parts.append("// clang-format on")
    return "\n".join(parts) + "\n"


CHECK_SOURCE = r"""// Compile-time proof that the generated member lists describe the records exactly: each
// list names every member of its record once, in declaration order (each member starts
// right after the one before it, plus alignment, and the last one ends where the record
// does), with the kind and width the record declares. Generated by cmake/gen_records.py
// from %(source)s; do not edit. No code, no data.
#include <cstddef>
#include <type_traits>

#include "talvo/TALVOApiStruct.h"
#include "talvo_gen/RecordMembers.h"

namespace {

constexpr size_t AlignUp(size_t n, size_t a) { return (n + a - 1) / a * a; }

template <class T, size_t W> constexpr bool IsLong() { return std::is_same_v<T, long> && W == 8; }
template <class T, size_t W> constexpr bool IsInt() { return std::is_same_v<T, int> && W == 4; }
template <class T, size_t W> constexpr bool IsShort() { return std::is_same_v<T, short> && W == 2; }
template <class T, size_t W> constexpr bool IsDouble() { return std::is_same_v<T, double> && W == 8; }
template <class T, size_t W> constexpr bool IsChar() { return std::is_same_v<T, char> && W == 1; }
template <class T, size_t W> constexpr bool IsText() { return std::is_same_v<T, char[W]>; }

// clang-format off
#define TALVO_CHECK_MEMBER(Rec, m, comment)                                                      \
    if (offsetof(Rec, m) != AlignUp(end, alignof(std::remove_extent_t<decltype(Rec::m)>)))       \
        return false;                                                                            \
    end = offsetof(Rec, m) + sizeof(Rec::m);
#define TALVO_CHECK_RECORD(Rec)                                                                  \
    static_assert(                                                                               \
        [] {                                                                                     \
            size_t end = 0;                                                                      \
            TALVO_RECORD_MEMBERS_##Rec(TALVO_CHECK_MEMBER)                                       \
            return AlignUp(end, alignof(Rec)) == sizeof(Rec);                                    \
        }(),                                                                                     \
        "the member list of " #Rec " does not cover the record");                                \
    TALVO_RECORD_LAYOUT_##Rec(TALVO_CHECK_KIND)
#define TALVO_CHECK_KIND(Rec, m, Kind, width)                                                    \
    static_assert(Is##Kind<decltype(Rec::m), width>(), #Rec "::" #m " is not a " #Kind " of " #width " bytes");
TALVO_RECORDS(TALVO_CHECK_RECORD)
// clang-format on

#define TALVO_COUNT_RECORD(Rec) +1
static_assert(0 TALVO_RECORDS(TALVO_COUNT_RECORD) == TALVO_RECORD_COUNT, "record count");

}  // namespace
"""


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
        sys.stderr.write("usage: gen_records.py HEADER OUTPUT_DIR\n")
        return 2
    header, out_dir = argv[1], argv[2]
    source = "include/talvo/" + os.path.basename(header)
    try:
        records = parse(header)
    except ParseError as e:
        sys.stderr.write("gen_records.py: %s\n" % e)
        return 1
    gen_dir = os.path.join(out_dir, "talvo_gen")
    os.makedirs(gen_dir, exist_ok=True)
    write_if_changed(os.path.join(gen_dir, "RecordMembers.h"), members_header(records, source))
    write_if_changed(os.path.join(gen_dir, "RecordMembersCheck.cpp"),
                     CHECK_SOURCE % {"source": source})
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
