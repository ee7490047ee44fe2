#!/usr/bin/env python3
"""Writes the seed corpus of each fuzz target from the test fixtures.

Usage: make_seeds.py FIXTURES_DIR OUTPUT_DIR
Each target gets OUTPUT_DIR/<target>/ with small inputs in the shape that target reads.
"""
import hashlib
import io
import json
import os
import sqlite3
import sys
import tempfile
import zipfile


def save(out, target, data):
    folder = os.path.join(out, target)
    os.makedirs(folder, exist_ok=True)
    name = hashlib.sha1(data).hexdigest()[:16]
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":")).encode("utf-8")


def fixtures(root):
    """Every JSON fixture: (name, parsed value, raw bytes)."""
    for folder, _, files in sorted(os.walk(root)):
        for name in sorted(files):
            if not name.endswith(".json"):
                continue
            path = os.path.join(folder, name)
            raw = open(path, "rb").read()
            try:
                yield name, json.loads(raw), raw
            except ValueError:
                continue


def local_routes(root):
    """Every route of the local service, of every host."""
    path = os.path.join(root, "local-service", "routes.json")
    if not os.path.exists(path):
        return
    routes = json.load(open(path, encoding="utf-8"))
    for host in routes.values():
        for route in host:
            if isinstance(route, dict):
                yield route


def chat_turns(root):
    """The event lists of the chat turns the local service plays."""
    for route in local_routes(root):
        if isinstance(route.get("events"), list):
            yield [entry.get("data") for entry in route["events"] if isinstance(entry, dict)]


def voice_messages(root):
    """The messages the local service sends on each voice socket: (route id, encoded message)."""
    for route in local_routes(root):
        if not route.get("websocket"):
            continue
        steps = list(route.get("onOpen", [])) + list(route.get("onFirstBinary", []))
        for replies in route.get("onMessage", {}).values():
            steps += replies
        for step in steps:
            if isinstance(step, dict) and isinstance(step.get("send"), dict):
                yield route.get("id"), compact(step["send"])


def box_file(rows):
    """A box file as the store writes it, holding the rows."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "seed.hive")
        db = sqlite3.connect(path)
        db.execute("CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL)")
        db.executemany("INSERT OR REPLACE INTO entries VALUES (?, ?)", rows)
        db.commit()
        db.close()
        return open(path, "rb").read()


# Every construct the renderer draws, and nesting of each kind.
MARKDOWN_SEEDS = [
    "# Plan\n\n## Week one\n\nSome *emphasis*, **strong**, ***both*** and ~~struck~~ text.\n",
    "- one\n- two\n  - nested\n    1. ordered\n    2. second\n- [ ] open task\n- [x] done task\n",
    "3. starts at three\n4. four\n\n* star\n+ plus\n",
    "> quoted\n> > twice\n> > > three times\n>\n> - a list in a quote\n",
    "| Name | Value | Note |\n|:-----|------:|:----:|\n| a | 1 | x |\n| b | 2 |\n",
    "```python\ndef plan(week):\n    return [day for day in week]  # days\n```\n",
    "```cpp\nint main() { return 0; }\n```\n\n```json\n{\"a\": [1, 2.5, true]}\n```\n",
    "    indented code\n    block\n\n---\n\n***\n",
    "[a link](https://example.test/a \"title\") and ![an image](https://example.test/i.png) "
    "and ![](https://example.test/empty.png) and https://auto.example.test/link\n",
    "Inline `code` and <span>raw html</span>\n\n<div>\nblock html\n</div>\n",
    "line one  \nline two\\\nline three\nsoft\n",
    "- > quote in a list\n  > more\n\n  paragraph in the item\n\n- | t |\n  |---|\n  | c |\n",
    ">" * 64 + " deep quote\n",
    "- " * 64 + "deep list\n",
    "*" * 64 + "deep" + "*" * 64 + "\n",
    "*[" * 32 + "deep" + "](u)*" * 32 + "\n",
]


def markdown_texts(records):
    """The text values of the fixtures that read as markdown."""
    seen = set()
    stack = [value for _, value, _ in records]
    while stack:
        value = stack.pop()
        if isinstance(value, dict):
            stack.extend(value.values())
        elif isinstance(value, list):
            stack.extend(value)
        elif isinstance(value, str) and len(value) > 16 and value not in seen:
            if any(mark in value for mark in ("\n#", "**", "\n- ", "\n> ", "```", "|---")):
                seen.add(value)
    return sorted(seen)[:64]


# A small workbook's parts in reading order: workbook, relations, shared strings, two sheets
# (rich text, an inline string, a boolean, cells out of order and a repeated column).
WORKBOOK_PARTS = [
    b'<?xml version="1.0" encoding="UTF-8"?><workbook xmlns:r="urn:r"><sheets>'
    b'<sheet name="Data" sheetId="1" r:id="rId1"/><sheet name="Notes" sheetId="2" r:id="rId2"/>'
    b'</sheets></workbook>',
    b'<?xml version="1.0" encoding="UTF-8"?><Relationships>'
    b'<Relationship Id="rId1" Target="worksheets/sheet1.xml"/>'
    b'<Relationship Id="rId2" Target="/xl/worksheets/sheet2.xml"/></Relationships>',
    b'<?xml version="1.0" encoding="UTF-8"?><sst><si><t>Name</t></si>'
    b'<si><r><t>Hel</t></r><r><t>lo</t></r></si><si><t xml:space="preserve"> x </t></si></sst>',
    b'<?xml version="1.0" encoding="UTF-8"?><worksheet><sheetData>'
    b'<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>'
    b'<row r="3"><c r="C3"><v>3.5</v></c><c r="A3" t="b"><v>1</v></c><c r="A3"><v>7</v></c>'
    b'<c r="B3" t="inlineStr"><is><t>inline</t></is></c></row></sheetData></worksheet>',
    b'<?xml version="1.0" encoding="UTF-8"?><worksheet><sheetData>'
    b'<row r="2"><c r="XFD2" t="s"><v>2</v></c></row><row><c r="A9"><v>skipped</v></c></row>'
    b'</sheetData></worksheet>',
]

NAME_SEEDS = [
    "report.pdf", "CON", "nul.txt", "Com1.tar.gz", "LPT\u00b9.doc", "aux .txt", "report. ",
    'a<b>c"d|e?f*g', "../C:x\\y", "report\u202efdp.exe", "a\u2066b\u200bc.pdf", ".hidden",
    "caf\u00e9 \U0001f389.png", ".", "..", "",
]


def workbook_zip(parts):
    names = ["xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/sharedStrings.xml",
             "xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"]
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in zip(names, parts):
            archive.writestr(name, data)
    return buffer.getvalue()


# Screen text with the secrets the redactor looks for, and stored events.
SCREEN_TEXT_SEEDS = [
    "Authorization: Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMjMifQ.abcdefghij\r\n",
    "api_key=sk-ant-AbCdEfGhIjKlMnOpQrStUvWx0123 password: \"a b\" cvv 123",
    "Card \uff14\uff11\uff11\uff11 1111\u200b 1111 1111\nUID 2345 6789 0124\n",
    "account number: 123456789012 pay a.b@okicici OTP is 482913 \u2022\u2022\u2022\u2022\u2022\u2022",
    "row\nrow\nrow\nrow\n\n\n  token: Xq7Lp2Vz9Rk4Tn8Wm3Yb6Hc1Jd5Fg0Qs2Ze7Ua4Ko\u00a0",
    "-----BEGIN RSA PRIVATE KEY-----\nMIIE\n-----END RSA PRIVATE KEY-----\ud800 AKIAIOSFODNN7EXAMPLE",
]
SCREEN_EVENT_SEEDS = [
    '{"clientEventId":"e1","capturedAt":"2026-03-04T10:20:30.123","captureTrigger":"manual",'
    '"application":"Firefox","applicationId":"firefox","applicationType":"browser",'
    '"windowTitle":"Plan","domain":"docs.example.com","pageTitle":"Plan","visibleText":"Goals",'
    '"textTruncated":false,"textHash":"ab","sensitivity":"sensitive",'
    '"redactionCounts":{"REDACTED-KEY":2.9,"MASKED":null},"captureMethod":"atspi","durationMs":24}',
    '{"capturedAt":"2024-01-01T00:00:05Z","redactionCounts":[1]}',
]


# What the readers refuse or read leniently: wrong types, absent keys, nesting near the limit.
SPEECH_SEEDS = [
    b'{"type":"transcript","data":{"transcript":5}}',
    b'{"type":"error","data":{"code":"speech_processing_error"}}',
    b'{"type":"error","data":"down"}',
    b'{"type":7}',
    b'{"type":"llm_response","data":{"text":"\\ud83d\\ude00 caf\xc3\xa9"}}',
    b'{"type":"session_started","data":' + b"[" * 300 + b"]" * 300 + b"}",
    b"[1,2]",
]
TRANSCRIPTION_SEEDS = [
    b'{"type":"final","text":"  hello \\t"}',
    b'{"type":"error","code":5,"message":""}',
    b'{"type":"partial","text":null}',
    b'{"type":"speech_start"}',
    b'{"type":"ready","x":' + b"{\"a\":" * 300 + b"1" + b"}" * 300 + b"}",
    b"\xc3(",
]


def main():
    root, out = sys.argv[1], sys.argv[2]
    records = list(fixtures(root))
    turns = list(chat_turns(root))

    for _, _, raw in records:
        save(out, "fuzz_record_readers", raw)

    for turn in turns:
        body = b"".join(b"data: " + compact(event) + b"\n\n" for event in turn)
        save(out, "fuzz_chat_stream", b"\x03" + body + b"data: [DONE]\n\n")
        save(out, "fuzz_chat_stream", b"\x00" + body.replace(b"\n", b"\r\n"))
        lines = b"".join(b"message" + compact(event) + b"\n" for event in turn[:4])
        save(out, "fuzz_chat_stream", b"\x05event: message\n" + lines + b"[DONE]\n")
    for name, value, _ in records:
        if isinstance(value, dict) and len(compact(value)) < 4096:
            save(out, "fuzz_chat_stream", b"\x01data: " + compact(value) + b"\n\ndata: [DONE]\n")

    for name, value, raw in records[:24]:
        data = compact(value)
        save(out, "fuzz_sse_reader", b"\x02event: module-update\ndata: " + data + b"\n\n")
        pretty = json.dumps(value, indent=1).encode("utf-8").split(b"\n")[:40]
        multi = b"".join(b"data: " + line + b"\r\n" for line in pretty)
        save(out, "fuzz_sse_reader",
             b"\x04: comment\r\nevent: module-error\r\n" + multi + b"\r\nevent: complete\rdata:\r\r")
    for turn in turns:
        body = b"".join(b"event: message\ndata: " + compact(event) + b"\n\n" for event in turn)
        save(out, "fuzz_sse_reader", b"\x06" + body + b"event: partial\ndata: {")

    for text in markdown_texts(records):
        save(out, "fuzz_markdown_render", text.encode("utf-8"))
    for text in MARKDOWN_SEEDS:
        save(out, "fuzz_markdown_render", text.encode("utf-8"))

    for name, value, raw in records:
        if isinstance(value, dict):
            flat = {k: v for k, v in value.items() if not isinstance(v, (dict, list))}
            flat["recent"] = [str(k) for k in list(value)[:5]]
            save(out, "fuzz_preferences_file", compact(flat))
    save(out, "fuzz_preferences_file",
         b'{"theme.mode":"dark","zoom":1.25,"onboarded":true,"launches":42,"recent":["a","b"]}')
    save(out, "fuzz_preferences_file", b'{"half": tr')

    rows = [(name, raw[:1024]) for name, _, raw in records[:4]]
    for name, _, raw in records[:16]:
        key = name.encode("utf-8")[:255]
        value = raw[:255]
        save(out, "fuzz_key_value_box",
             b"\x01" + b"\x00" + bytes([len(key)]) + key + bytes([len(value)]) + value +
             b"\x01" + b"\x04note" + b"\x05hello" + b"\x02" + b"\x03int" + b"\x0242")
    save(out, "fuzz_xlsx_reader", b"\x00" + b"\xff".join(WORKBOOK_PARTS))
    save(out, "fuzz_xlsx_reader", b"\x00" + b"\xff".join(WORKBOOK_PARTS[:3] + WORKBOOK_PARTS[4:]))
    save(out, "fuzz_xlsx_reader", b"\x01" + workbook_zip(WORKBOOK_PARTS))
    for name in NAME_SEEDS:
        save(out, "fuzz_download_name", b"\x00" + name.encode("utf-8", "surrogatepass"))
        save(out, "fuzz_download_name", b"\x01" + name.encode("utf-16-le", "surrogatepass"))

    for text in SCREEN_TEXT_SEEDS:
        raw = text.encode("utf-8", "surrogatepass")
        save(out, "fuzz_desktop_context_text", b"\x00\x40" + raw)
        save(out, "fuzz_desktop_context_text", b"\x01" + raw)
        save(out, "fuzz_desktop_context_text", b"\x03" + text.encode("utf-16-le", "surrogatepass"))
    for event in SCREEN_EVENT_SEEDS:
        save(out, "fuzz_desktop_context_text", b"\x04" + event.encode("utf-8"))

    voice = list(voice_messages(root))
    speech = [m for route, m in voice if route == "voice-conversation"] + SPEECH_SEEDS
    dictation = [m for route, m in voice if route == "voice-dictation"] + TRANSCRIPTION_SEEDS
    for target, messages in (("fuzz_speech_frame", speech),
                             ("fuzz_transcription_frame", dictation)):
        save(out, target, b"\x00" + b"\xff".join(messages))
        save(out, target, b"\x05" + b"\xff".join(messages))
        for message in messages:
            save(out, target, b"\x40" + message)

    # The JPEG fixtures, each at every scale and a split of its own.
    pictures = os.path.join(root, "jpeg")
    for index, name in enumerate(sorted(os.listdir(pictures))):
        if name.endswith(".jpg"):
            picture = open(os.path.join(pictures, name), "rb").read()
            for scale in range(3):
                save(out, "fuzz_jpeg_reduced", bytes([scale | ((index & 3) << 2)]) + picture)

    whole = box_file(rows)
    save(out, "fuzz_key_value_box", b"\x00" + whole)
    save(out, "fuzz_key_value_box", b"\x02" + whole[: len(whole) // 2])


if __name__ == "__main__":
    main()
