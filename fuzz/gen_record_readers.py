#!/usr/bin/env python3
"""Writes the list of record readers for the record-reader fuzz target.

Scans the given headers (the models, and the few view-model readers of outside JSON) for public
static readers (`fromJson`, `fromLiveJson`, ...: any static `from...` function) whose first
parameter is a JSON value and writes one C++ source that calls each of them. Extra parameters get a plain value when
their type is known (text, whole number, flag); a reader with any other parameter is left out.
Usage: gen_record_readers.py OUTPUT HEADER...
"""
import os
import re
import sys

TOKEN = re.compile(
    r"(?P<ns>\bnamespace\s+(?P<nsname>[\w:]+)?\s*\{)"
    r"|(?P<cls>\b(?:class|struct)\s+(?P<clsname>\w+)(?:\s+final)?\s*(?::[^;{()]*)?\{)"
    r"|(?P<enum>\benum\b[^;{]*\{)"
    r"|(?P<tmpl>\btemplate\s*<)"
    r"|(?P<access>\b(?P<accname>public|private|protected)\s*:(?!:))"
    r"|(?P<reader>\bstatic\s+(?P<ret>[\w:<>,\s]+?)\s+(?P<fname>from\w*)\s*\((?P<params>[^)]*)\)\s*;)"
    r"|(?P<open>\{)|(?P<close>\})"
)

VALUES = {
    "const QString&": 'QStringLiteral("fuzz")',
    "QString": 'QStringLiteral("fuzz")',
    "int": "0",
    "qint64": "0",
    "bool": "false",
}


def strip(text):
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\])*"', '""', text)
    return text


def readers(path):
    text = strip(open(path, encoding="utf-8").read())
    # Each scope: (kind, name, access).
    scopes = []
    pending_template = False
    found = []
    for m in TOKEN.finditer(text):
        if m.group("tmpl"):
            pending_template = True
        elif m.group("ns"):
            scopes.append(("ns", m.group("nsname") or "", None))
        elif m.group("cls"):
            kind = "template" if pending_template else "class"
            pending_template = False
            access = "public" if m.group(0).lstrip().startswith("struct") else "private"
            scopes.append((kind, m.group("clsname"), access))
        elif m.group("enum"):
            scopes.append(("block", "", None))
        elif m.group("open"):
            scopes.append(("block", "", None))
        elif m.group("close"):
            if scopes:
                scopes.pop()
        elif m.group("access"):
            if scopes and scopes[-1][0] in ("class", "template"):
                kind, name, _ = scopes[-1]
                scopes[-1] = (kind, name, m.group("accname"))
        elif m.group("reader"):
            pending_template = False
            if not scopes or scopes[-1][0] != "class" or scopes[-1][2] != "public":
                continue
            if any(kind in ("template", "block") for kind, _, _ in scopes):
                continue
            params = [p.strip() for p in m.group("params").split(",")]
            first = re.sub(r"\s+\w+$", "", params[0])
            if first.replace(" ", "") != "constnlohmann::ordered_json&":
                continue
            args = ["json"]
            ok = True
            for param in params[1:]:
                if "=" in param:
                    break
                ptype = re.sub(r"\s+\w+$", "", param).strip()
                if ptype not in VALUES:
                    ok = False
                    break
                args.append(VALUES[ptype])
            if not ok:
                continue
            qualified = "::".join(name for kind, name, _ in scopes if name)
            found.append((qualified, m.group("fname"), ", ".join(args)))
    return found


def include_path(header):
    """The header's path below src/ ("models/digest.h")."""
    parts = os.path.normpath(os.path.abspath(header)).split(os.sep)
    if "src" in parts:
        index = len(parts) - 1 - parts[::-1].index("src")
        return "/".join(parts[index + 1:])
    return "models/" + os.path.basename(header)


def main():
    out, headers = sys.argv[1], sorted(sys.argv[2:])
    lines = [
        "// Written by fuzz/gen_record_readers.py from the model headers; do not edit.",
        '#include "record_readers.h"',
        "",
    ]
    calls = []
    for header in headers:
        found = readers(header)
        if not found:
            continue
        lines.append('#include "%s"' % include_path(header))
        calls.extend(found)
    lines += [
        "",
        "namespace FuzzReaders {",
        "",
        "const std::vector<Reader>& all()",
        "{",
        "    static const std::vector<Reader> readers = {",
    ]
    for name, function, args in calls:
        lines.append(
            '        {"%s::%s", [](const nlohmann::ordered_json& json) { (void)%s::%s(%s); }},'
            % (name, function, name, function, args)
        )
    lines += ["    };", "    return readers;", "}", "", "} // namespace FuzzReaders", ""]
    text = "\n".join(lines)
    if not os.path.exists(out) or open(out, encoding="utf-8").read() != text:
        with open(out, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
