#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Cuts the decoded text of a chat reply into its events. Fed chunks split anywhere; a line is
// complete at "\n" and the unfinished rest waits for the next chunk. Knows nothing of sockets.
//
// Per line, trimmed: empty lines, the line "message" and "event:" lines are skipped; "message{"
// and "data:" prefixes are removed; what then begins with "{" must decode to a JSON object.
// A line whose whole payload (after any "data:") is "[DONE]" ends the reply, and the rest of its
// chunk is dropped; "[DONE]" inside other text is not an end.
class ChatStreamFramer final {
public:
    struct Item {
        enum class Kind { event, malformed, done };
        Kind kind = Kind::event;
        // For an event.
        nlohmann::ordered_json event = {};
        // For a malformed line: the decoder's message, and the line.
        QString error = {};
        QString line = {};
    };

    // The items the chunk completes, in order; a done item is always the last.
    [[nodiscard]] QList<Item> feed(const QString& chunk);
    // Forgets an unfinished line.
    void reset() { m_buffer.clear(); }
    [[nodiscard]] const QString& pending() const { return m_buffer; }

private:
    [[nodiscard]] static std::optional<Item> readLine(QString line);

    QString m_buffer;
};
