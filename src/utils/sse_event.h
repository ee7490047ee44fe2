#pragma once

#include <QString>

// One complete named event of a server-sent event stream.
struct SseEvent {
    // From the "event:" line, trimmed; may be empty.
    QString event;
    // The trimmed values of the "data:" lines, joined with "\n".
    QString data;

    friend bool operator==(const SseEvent&, const SseEvent&) = default;
};
