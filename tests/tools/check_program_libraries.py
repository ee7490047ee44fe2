#!/usr/bin/env python3
"""The libraries that only the plugin modules load are not loaded with the program: for each
module, every library of its own that it needs (so the table below stays true of the build) is
missing from everything the program loads at start.
Usage: check_program_libraries.py PROGRAM MODULE_FOLDER"""
import os
import re
import subprocess
import sys

# The module's file, and the start of the file names of the libraries that only it may load.
MODULE_LIBRARIES = {
    "libkeld_store.so": ["libQt6Sql"],
    "libkeld_sockets.so": ["libQt6WebSockets"],
    "libkeld_network.so": ["libQt6Network"],
    "libkeld_markdown.so": ["libcmark-gfm"],
    "libkeld_media.so": ["libQt6Multimedia", "libmpv"],
    "libkeld_web.so": ["libQt6WebEngineCore", "libQt6WebEngineWidgets"],
    "libkeld_pdf.so": ["libQt6Pdf"],
    "libkeld_zip.so": ["libquazip"],
    "libkeld_highlight.so": ["libsource-highlight"],
}


def needed(path):
    """The libraries `path` names as needed, read from its dynamic section."""
    out = subprocess.run(["readelf", "-dW", path], capture_output=True, text=True, check=True)
    return re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out.stdout)


def loaded(program):
    """Every library the loader maps for `program`, its own and theirs."""
    out = subprocess.run(["ldd", program], capture_output=True, text=True, check=True)
    return [line.split()[0] for line in out.stdout.splitlines() if line.strip()]


def main():
    program, folder = sys.argv[1], sys.argv[2]
    at_start = loaded(program)
    faults = []
    for module, prefixes in MODULE_LIBRARIES.items():
        own = needed(os.path.join(folder, module))
        for prefix in prefixes:
            if not any(name.startswith(prefix) for name in own):
                faults.append(f"{module} no longer needs {prefix}: the table is out of date")
            for name in at_start:
                if name.startswith(prefix):
                    faults.append(f"the program loads {name} at start, which only {module} "
                                  "should load")
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print(f"{len(MODULE_LIBRARIES)} modules: none of their own libraries is loaded at start")
    return 0


if __name__ == "__main__":
    sys.exit(main())
