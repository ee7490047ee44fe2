#pragma once

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Cuts the decoded text of a chat reply into its events. Fed chunks split anywhere; a line is
// complete at "\n" and the unfinished rest waits for the next chunk. Knows nothing of sockets.
// Each chunk costs only its own length: the text before it has already been searched for line
// ends.
//
// Per line, trimmed: empty lines, the line "message" and "event:" lines are skipped; "message{"
// and "data:" prefixes are removed; what then begins with "{" must decode to a JSON object.
// A line whose whole payload (after any "data:") is "[DONE]" ends the reply, and the rest of its
// chunk is dropped; "[DONE]" inside other text is not an end.
//
// A line longer than kMaxLineLength, finished or not, fails the reply: the framer answers an
// overflow item, forgets what it holds and ignores every later chunk until reset(), so the text
// it holds never grows past the cap.
class ChatStreamFramer final {
public:
    // In UTF-16 code units, the line end not counted.
    static constexpr qsizetype kMaxLineLength = 8 * 1024 * 1024;

    struct Item {
        enum class Kind { event, malformed, done, overflow };
        Kind kind = Kind::event;
        // For an event.
        nlohmann::ordered_json event = {};
        // For a malformed line: the decoder's message, and the line. For an overflow: why the
        // reply failed.
        QString error = {};
        QString line = {};
    };

    // The items the chunk completes, in order; a done or overflow item is always the last.
    [[nodiscard]] QList<Item> feed(const QString& chunk);
    // Forgets an unfinished line and a past overflow.
    void reset();
    [[nodiscard]] const QString& pending() const { return m_buffer; }

private:
    [[nodiscard]] static std::optional<Item> readLine(QString line);
    [[nodiscard]] QList<Item> overflow(QList<Item> out);

    // The unfinished line: it holds no "\n".
    QString m_buffer;
    bool m_overflowed = false;
};
