#include "services/chat_stream_framer.h"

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
    m_buffer += chunk;
    QList<QString> lines = m_buffer.split(QLatin1Char('\n'));
    m_buffer = lines.takeLast();
    QList<Item> out;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            continue;
        }
        // The end marker is a whole payload; a reply whose text mentions "[DONE]" goes on.
        if (isDoneMarker(line)) {
            out.append(Item{Item::Kind::done});
            return out;
        }
        if (auto item = readLine(line)) {
            out.append(std::move(*item));
        }
    }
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
