#include "services/streams/chat_stream_framer.h"

#include "utils/json_read.h"

namespace {

bool isDoneMarker(const QString& line)
{
    QStringView payload(line);
    if (payload.startsWith(QLatin1String("data:"))) {
        payload = payload.mid(5).trimmed();
    }
    return payload == QLatin1String("[DONE]");
}

} // namespace

QList<ChatStreamFramer::Item> ChatStreamFramer::feed(const QString& chunk)
{
    QList<Item> out;
    if (m_overflowed) {
        return out;
    }
    // Only the chunk is searched: the held text has no line end.
    qsizetype end = chunk.indexOf(QLatin1Char('\n'));
    if (end < 0) {
        if (m_buffer.size() + chunk.size() > kMaxLineLength) {
            return overflow(std::move(out));
        }
        m_buffer += chunk;
        return out;
    }
    qsizetype start = 0;
    while (end >= 0) {
        const QStringView piece = QStringView(chunk).mid(start, end - start);
        if (m_buffer.size() + piece.size() > kMaxLineLength) {
            return overflow(std::move(out));
        }
        QString line;
        if (m_buffer.isEmpty()) {
            line = piece.trimmed().toString();
        } else {
            m_buffer += piece;
            line = m_buffer.trimmed();
            m_buffer.clear();
        }
        start = end + 1;
        end = chunk.indexOf(QLatin1Char('\n'), start);
        if (line.isEmpty()) {
            continue;
        }
        // The end marker is a whole payload; a reply whose text mentions "[DONE]" goes on.
        if (isDoneMarker(line)) {
            // What follows in the chunk is dropped; its unfinished last line is kept.
            m_buffer = chunk.mid(chunk.lastIndexOf(QLatin1Char('\n')) + 1);
            out.append(Item{Item::Kind::done});
            return out;
        }
        if (auto item = readLine(line)) {
            out.append(std::move(*item));
        }
    }
    const QStringView rest = QStringView(chunk).mid(start);
    if (rest.size() > kMaxLineLength) {
        return overflow(std::move(out));
    }
    m_buffer = rest.toString();
    return out;
}

void ChatStreamFramer::reset()
{
    m_buffer.clear();
    m_overflowed = false;
}

QList<ChatStreamFramer::Item> ChatStreamFramer::overflow(QList<Item> out)
{
    m_buffer.clear();
    m_overflowed = true;
    Item item{Item::Kind::overflow};
    item.error =
        QStringLiteral("A line of the reply is longer than %1 characters").arg(kMaxLineLength);
    out.append(std::move(item));
    return out;
}

std::optional<ChatStreamFramer::Item> ChatStreamFramer::readLine(QString line)
{
    if (line == QLatin1String("message") || line.startsWith(QLatin1String("event:"))) {
        return std::nullopt;
    }
    if (line.startsWith(QLatin1String("message{"))) {
        line = line.mid(7);
    }
    if (line.startsWith(QLatin1String("data:"))) {
        line = line.mid(5).trimmed();
    }
    if (!line.startsWith(QLatin1Char('{'))) {
        return std::nullopt;
    }
    Item item;
    try {
        auto parsed = nlohmann::ordered_json::parse(line.toStdString());
        if (!parsed.is_object()) {
            item.kind = Item::Kind::malformed;
            item.error = QStringLiteral("not a JSON object");
        } else if (!JsonRead::nestsWithin(parsed)) {
            // Copying and dumping a value nested this deep would exhaust the stack.
            item.kind = Item::Kind::malformed;
            item.error = QStringLiteral("nested too deeply");
        } else {
            item.event = std::move(parsed);
            return item;
        }
    } catch (const nlohmann::json::exception& e) {
        item.kind = Item::Kind::malformed;
        item.error = QString::fromUtf8(e.what());
    }
    item.line = line;
    return item;
}
