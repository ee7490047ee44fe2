#include "utils/sse_reader.h"

namespace {

const QLatin1StringView kEventField("event:");
const QLatin1StringView kDataField("data:");

} // namespace

// The initial BOM is kept as a character: the bytes are decoded as they are.
SseReader::SseReader()
    : m_decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)
{
}

QList<SseEvent> SseReader::feed(QByteArrayView chunk)
{
    QList<SseEvent> events;
    if (m_error) {
        return events;
    }
    // Decoded up to the last ASCII byte, where no UTF-8 sequence is open; the rest waits for the
    // next chunk (it cannot end a line before an ASCII byte comes anyway).
    qsizetype end = 0;
    for (qsizetype i = chunk.size(); i > 0; --i) {
        if (static_cast<uchar>(chunk[i - 1]) < 0x80) {
            end = m_partial.size() + i;
            break;
        }
    }
    // Bytes held undecoded belong to the unfinished line: at least one character each, so
    // bytes and characters count against the same cap.
    if (end == 0 && m_line.size() + m_partial.size() + chunk.size() > kMaxLength) {
        fail(QStringLiteral("a line"));
        return events;
    }
    m_partial.append(chunk.data(), chunk.size());
    const QString text = m_decoder.decode(QByteArrayView(m_partial).first(end));
    m_partial.remove(0, end);
    const qsizetype size = text.size();
    qsizetype lineStart = 0;
    if (m_skipLineFeed && size > 0) {
        m_skipLineFeed = false;
        if (text.front() == QLatin1Char('\n')) {
            lineStart = 1;
        }
    }
    for (qsizetype i = lineStart; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r')) {
            continue;
        }
        const QStringView piece = QStringView(text).mid(lineStart, i - lineStart);
        if (m_line.size() + piece.size() > kMaxLength) {
            fail(QStringLiteral("a line"));
            return events;
        }
        if (m_line.isEmpty()) {
            takeLine(piece, events);
        } else {
            m_line += piece;
            takeLine(m_line, events);
            m_line.clear();
        }
        if (c == QLatin1Char('\r')) {
            if (i + 1 == size) {
                m_skipLineFeed = true;
            } else if (text.at(i + 1) == QLatin1Char('\n')) {
                ++i;
            }
        }
        if (m_error) {
            return events;
        }
        lineStart = i + 1;
    }
    const QStringView rest = QStringView(text).mid(lineStart);
    if (m_line.size() + rest.size() + m_partial.size() > kMaxLength) {
        fail(QStringLiteral("a line"));
        return events;
    }
    m_line += rest;
    return events;
}

void SseReader::finish()
{
    // An unterminated last line still counts, but only an empty line emits, so it cannot
    // complete anything: dropping it together with the pending event is the same.
    m_decoder.resetState();
    m_partial.clear();
    m_line.clear();
    m_skipLineFeed = false;
    m_error.reset();
    clearEvent();
}

void SseReader::takeLine(QStringView line, QList<SseEvent>& out)
{
    if (line.isEmpty()) {
        if (m_name && m_hasData) {
            out.append(SseEvent{*m_name, m_data});
        }
        clearEvent();
        return;
    }
    if (line.startsWith(kEventField)) {
        m_name = line.mid(kEventField.size()).trimmed().toString();
        return;
    }
    if (line.startsWith(kDataField)) {
        if (m_hasData) {
            m_data += QLatin1Char('\n');
        }
        const QStringView value = line.mid(kDataField.size()).trimmed();
        if (m_data.size() + value.size() > kMaxLength) {
            fail(QStringLiteral("the data of an event"));
            return;
        }
        if (!value.isEmpty()) {
            m_data += value;
        }
        m_hasData = true;
    }
}

void SseReader::clearEvent()
{
    m_name.reset();
    m_hasData = false;
    m_data.clear();
}

void SseReader::fail(const QString& what)
{
    m_error = QStringLiteral("The event stream was cut off: %1 is longer than %2 characters")
                  .arg(what)
                  .arg(kMaxLength);
    m_decoder.resetState();
    m_partial.clear();
    m_line.clear();
    m_skipLineFeed = false;
    clearEvent();
}
