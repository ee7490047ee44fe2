#pragma once

#include "models/tracked_event.h"

#include <QList>

#include <qcorotask.h>

#include <optional>

// The active tracked dates of the calendar. Stateless apart from one event repository for the
// whole run; every call makes one request. Never raises.
class EventService final {
public:
    EventService() = delete;

    // The repository's active events; none (logged) on any failure.
    [[nodiscard]] static QCoro::Task<std::optional<QList<TrackedEvent>>> getActiveEvents();
};
