#pragma once

#include "utils/sse_event.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringDecoder>

#include <optional>

// Turns the body of an event-stream response into SseEvent records. Push style: feed the chunks
// as they arrive (split anywhere, also inside a UTF-8 sequence or a "\r\n"), then finish().
// Malformed UTF-8 becomes U+FFFD and never stops the reader. Lines end at "\n", "\r\n" or a lone
// "\r".
//
// The rules the service and the dashboard rely on, which differ from the published format:
// - "event:" and "data:" must start the line (case-sensitive); any other line is ignored,
//   including comments, "id:" and "retry:" lines and indented field lines;
// - values are trimmed at both ends;
// - an event is emitted by an empty line only when it has an "event:" name (there is no default
//   name) and at least one "data:" line; the empty line clears the pending event either way;
// - an event the body leaves unclosed is dropped.
//
// Each chunk costs only its own length. A line, or the data of one event, longer than
// kMaxLength fails the body: error() tells why, the events completed before it are still
// answered, and every later chunk is ignored until finish(), so what the reader holds never
// grows past the cap.
class SseReader final {
public:
    // In characters of the decoded text (UTF-16 code units), line ends not counted.
    static constexpr qsizetype kMaxLength = 8 * 1024 * 1024;

    SseReader();

    // Decodes one chunk and returns the events it completed, in order.
    [[nodiscard]] QList<SseEvent> feed(QByteArrayView chunk);

    // Set once a line or an event's data went past kMaxLength; cleared by finish().
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }

    // Ends the body: a pending event without its closing empty line is dropped. The reader can
    // then read a new body.
    void finish();

private:
    void takeLine(QStringView line, QList<SseEvent>& out);
    void clearEvent();
    void fail(const QString& what);

    QStringDecoder m_decoder;
    // The bytes after the last ASCII byte so far, not decoded yet: the decoder, resuming a UTF-8
    // sequence that the next chunk breaks, drops that chunk's first byte, so it is never left
    // inside a sequence between two calls.
    QByteArray m_partial;
    // The unterminated text after the last line end.
    QString m_line;
    // The previous chunk ended in "\r": a "\n" first in the next one belongs to that line end.
    bool m_skipLineFeed = false;

    std::optional<QString> m_name;
    bool m_hasData = false;
    QString m_data;
    std::optional<QString> m_error;
};
