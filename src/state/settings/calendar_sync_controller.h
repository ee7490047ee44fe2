#pragma once

#include "models/selectable_calendar.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <qcorotask.h>

#include <optional>

// Which calendars of one calendar connection the assistant keeps up with: the calendars as the
// service holds them, the saved selection and the one being edited, saved together. A save takes
// the calendars the service sends back as the new saved state, so a calendar the service refused
// shows switched off again. Every change ends in changed().
//
// Lifetime: owned by its section. Destroying it aborts the load or save still running; nothing
// is announced after. UI thread only.
class CalendarSyncController final : public QObject {
    Q_OBJECT
public:
    explicit CalendarSyncController(QString connectionId, QObject* parent = nullptr);

    [[nodiscard]] const QString& connectionId() const { return m_connectionId; }
    // Before the first load ends, and while a load runs.
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isSaving() const { return m_save.isPending(); }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const QList<SelectableCalendar>& calendars() const { return m_calendars; }
    [[nodiscard]] const QSet<QString>& savedSelection() const { return m_saved; }
    [[nodiscard]] const QSet<QString>& workingSelection() const { return m_working; }
    // The working selection differs from the saved one.
    [[nodiscard]] bool isDirty() const { return m_working != m_saved; }
    // The status line under a calendar's name, if any.
    [[nodiscard]] std::optional<QString> statusLine(const SelectableCalendar& calendar) const;
    // The calendar is switched on, synced, and its stream is in trouble.
    [[nodiscard]] bool isInTrouble(const SelectableCalendar& calendar) const;

    // Ignored while saving.
    void setOn(const QString& vendorCalendarId, bool on);
    QCoro::Task<void> load();
    // Nothing while a save runs.
    QCoro::Task<void> save();

Q_SIGNALS:
    void changed();

private:
    void take(QList<SelectableCalendar> calendars);

    QString m_connectionId;
    QList<SelectableCalendar> m_calendars;
    bool m_loading = true;
    QSet<QString> m_saved;
    QSet<QString> m_working;
    std::optional<QString> m_error;
    PendingRequest m_load;
    PendingRequest m_save;
};
