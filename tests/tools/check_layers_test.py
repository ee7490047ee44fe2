#!/usr/bin/env python3
"""Runs scripts/check-layers on small source trees: what it must refuse, what it must let pass,
and that an exception which no longer matches anything fails as well.
Usage: check_layers_test.py PATH_TO_CHECK_LAYERS"""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = None

# Every tree holds these: the three headers pages and widgets may not include, and services
# headers with a top-level class, a namespaced one, a nested one and an enum.
BASE = {
    "src/services/net/dio_client.h": "class DioClient { public: static DioClient& instance(); };\n",
    "src/services/app_wide/service_locator.h": "class ServiceLocator final {};\n",
    "src/services/net/http_request.h": "class HttpRequest { public: static HttpRequest get(); };\n",
    "src/services/chat_service.h": (
        "#pragma once\n"
        "class QWidget;\n"
        "namespace ToolDownload {\nclass Error final : public std::exception {};\n}\n"
        "namespace {\nstruct Hidden {};\n}\n"
        "class ChatService : public QObject {\n    struct Options { int a; };\n};\n"
        "enum class ChatPhase { idle };\n"),
    "src/pages/home_page.cpp": ('#include "services/chat_service.h"\n'
                                "void open(ChatService& chat) {}\n"),
    "src/widgets/plain.h": "#pragma once\nclass Plain {};\n",
}


def run(files, screens_allow="", layers_allow=""):
    """The exit code and output of the check over BASE with `files` laid over it."""
    with tempfile.TemporaryDirectory() as root:
        tree = dict(BASE, **files)
        tree["scripts/check-screens.allow"] = screens_allow
        tree["scripts/check-layers.allow"] = layers_allow
        for path, text in tree.items():
            if text is None:
                continue
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True,
                              text=True)
        return done.returncode, done.stdout + done.stderr


LOOP = {
    "src/utils/a.h": '#include "utils/b.h"\n',
    "src/utils/b.h": "struct B {};\n",
    "src/utils/b.cpp": '#include "utils/a.h"\n',
}

# name, files, check-screens.allow, check-layers.allow, exit code, texts the output holds.
CASES = [
    ("a clean tree passes", {}, "", "", 0, ["0 screen findings"]),
    ("a page includes the HTTP client",
     {"src/pages/p.cpp": '#include "services/net/dio_client.h"\n'}, "", "", 1,
     ["src/pages/p.cpp:1: include: includes services/net/dio_client.h"]),
    ("a widget includes the raw request by a relative path",
     {"src/widgets/w.cpp": '#include "../services/net/http_request.h"\n'}, "", "", 1,
     ["src/widgets/w.cpp:1: include: includes services/net/http_request.h"]),
    ("state may include the HTTP client",
     {"src/state/c.cpp": '#include "services/net/dio_client.h"\n'}, "", "", 0, []),
    ("a widget reaches the HTTP client's singleton",
     {"src/widgets/w.cpp": "void f()\n{\n    DioClient :: instance ();\n}\n"}, "", "", 1,
     ["src/widgets/w.cpp:3: reach: reaches DioClient::instance()"]),
    ("a page builds a raw request",
     {"src/pages/p.cpp": "auto r = HttpRequest::get();\n"}, "", "", 1,
     ["src/pages/p.cpp:1: reach: reaches HttpRequest"]),
    ("any service's singleton counts, wherever it is declared",
     {"src/pages/p.cpp": "void f() { SpeechService::instance().start(); }\n"}, "", "", 1,
     ["reach: reaches SpeechService::instance()"]),
    ("comments and strings are not code",
     {"src/pages/p.cpp": ('// DioClient::instance() is gone\n'
                          '/* ServiceLocator::instance()\n   HttpRequest::get */\n'
                          'const char* t = "HttpRequest::post DioClient::instance()";\n'
                          'const char* r = R"x(SpeechService::instance())x";\n'),
      "src/widgets/w.h": "// Takes what ChatService answered.\nclass W {};\n"},
     "", "", 0, ["0 screen findings"]),
    ("a singleton of a page's own class is no service",
     {"src/pages/p.cpp": "void f() { ThemeAnimator::instance(); m.DioClient::instance(); }\n"},
     "", "", 0, []),
    ("a widget header forward-declares a services class",
     {"src/widgets/w.h": "#pragma once\nclass ChatService;\nclass W {};\n"}, "", "", 1,
     ["src/widgets/w.h:2: header: names ChatService, a services class"]),
    ("a widget source may name a services class",
     {"src/widgets/w.cpp": "void f(ChatService& chat) {}\n"}, "", "", 0, []),
    ("a namespaced services class counts only with its namespace",
     {"src/widgets/w.h": "void f(const ToolDownload::Error& e);\n",
      "src/widgets/v.h": "class Error {};\nnamespace Mine { struct Error {}; }\n"}, "", "", 1,
     ["src/widgets/w.h:1: header: names ToolDownload::Error", "1 screen findings"]),
    ("nested classes, enums, anonymous namespaces and forward declarations of services are not "
     "collected",
     {"src/widgets/w.h": ("struct Options {};\nvoid f(ChatPhase phase, Hidden h, QWidget* w);\n"
                          "class X { ChatService::Options o; };\n")},
     "", "", 1, ["src/widgets/w.h:3: header: names ChatService", "1 screen findings"]),
    ("an allowed file passes",
     {"src/pages/p.cpp": '#include "services/net/dio_client.h"\nvoid f() { DioClient::instance(); }\n'},
     "pages/p.cpp:include,reach not migrated yet\n", "", 0, ["2 allowed"]),
    ("an allowed kind the file no longer has is stale",
     {"src/pages/p.cpp": "void f() { DioClient::instance(); }\n"},
     "pages/p.cpp:include,reach not migrated yet\n", "", 1,
     ["scripts/check-screens.allow:1: stale entry: pages/p.cpp has no include finding"]),
    ("an allowed file that is gone is stale", {},
     "widgets/gone.h:header not migrated yet\n", "", 1,
     ["stale entry: widgets/gone.h has no header finding"]),
    ("an allow line without a reason is refused", {}, "pages/home_page.cpp:reach\n", "", 2,
     ["expected"]),
    ("an unknown kind is refused", {}, "pages/home_page.cpp:singleton not migrated yet\n", "",
     2, ["the kinds are some of"]),
    ("an include loop between modules fails, with its cycle", LOOP, "", "", 1,
     ["include loop between modules: utils/a, utils/b", "src/utils/a.h:1 includes utils/b.h",
      "src/utils/b.cpp:1 includes utils/a.h"]),
    ("a module's own header and source make no loop",
     {"src/utils/a.h": "struct A {};\n", "src/utils/a.cpp": '#include "utils/a.h"\n'},
     "", "", 0, ["0 include loops"]),
    ("an allowed loop passes", LOOP, "", "loop:utils/b,utils/a chat split in progress\n", 0,
     ["0 include loops (1 allowed)"]),
    ("an allowed loop must be the whole loop",
     dict(LOOP, **{"src/utils/c.h": '#include "utils/a.h"\n',
                   "src/utils/b.cpp": '#include "utils/c.h"\n'}),
     "", "loop:utils/a,utils/b reason\n", 1,
     ["include loop between modules: utils/a, utils/b, utils/c", "stale entry: the loop of"]),
    ("an allowed loop that is gone is stale", {}, "", "loop:utils/a,utils/b reason\n", 1,
     ["scripts/check-layers.allow:1: stale entry: the loop of utils/a, utils/b is gone"]),
    ("a layer violation fails", {"src/services/s.cpp": '#include "widgets/plain.h"\n'}, "", "",
     1, ["src/services/s.cpp:1: services may not include widgets/plain.h (widgets)"]),
    ("an allowed layer exception passes, and goes stale once the include is gone",
     {"src/services/s.cpp": '#include "widgets/plain.h"\n'}, "",
     "services/s.cpp:widgets/plain.h reason\nservices/t.cpp:widgets/plain.h reason\n", 1,
     ["0 violations", "stale entry: services/t.cpp:widgets/plain.h is no longer included"]),
]


class CheckLayers(unittest.TestCase):
    def test_cases(self):
        for name, files, screens, layers, code, texts in CASES:
            with self.subTest(name):
                status, output = run(files, screens, layers)
                self.assertEqual(status, code, output)
                for text in texts:
                    self.assertIn(text, output)


if __name__ == "__main__":
    CHECK = sys.argv.pop(1)
    unittest.main(verbosity=1)
