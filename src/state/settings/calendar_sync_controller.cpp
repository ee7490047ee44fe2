#include "state/settings/calendar_sync_controller.h"

#include "services/rest/connections/calendar_selection_service.h"

#include <QStringList>

#include <utility>

namespace {

QSet<QString> selectedIds(const QList<SelectableCalendar>& calendars)
{
    QSet<QString> ids;
    for (const SelectableCalendar& calendar : calendars) {
        if (calendar.selected) {
            ids.insert(calendar.vendorCalendarId);
        }
    }
    return ids;
}

} // namespace

CalendarSyncController::CalendarSyncController(QString connectionId, QObject* parent)
    : QObject(parent)
    , m_connectionId(std::move(connectionId))
{
}

std::optional<QString> CalendarSyncController::statusLine(const SelectableCalendar& calendar) const
{
    if (isInTrouble(calendar)) {
        return QStringLiteral("I'm having trouble keeping up with this one");
    }
    if (calendar.isPrimary) {
        return QStringLiteral("Your main calendar");
    }
    if (!calendar.canEdit) {
        return QStringLiteral("You can read this one but not change it");
    }
    return std::nullopt;
}

bool CalendarSyncController::isInTrouble(const SelectableCalendar& calendar) const
{
    return m_working.contains(calendar.vendorCalendarId) && calendar.selected &&
           !calendar.isHealthy();
}

void CalendarSyncController::setOn(const QString& vendorCalendarId, bool on)
{
    if (isSaving()) {
        return;
    }
    if (on) {
        m_working.insert(vendorCalendarId);
    } else {
        m_working.remove(vendorCalendarId);
    }
    Q_EMIT changed();
}

void CalendarSyncController::take(QList<SelectableCalendar> calendars)
{
    m_calendars = std::move(calendars);
    m_saved = selectedIds(m_calendars);
    m_working = m_saved;
}

QCoro::Task<void> CalendarSyncController::load()
{
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    auto outcome =
        co_await m_load.run([this] { return CalendarSelectionService::list(m_connectionId); });
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded()) {
        take(std::move(outcome.value()));
    } else {
        m_error = QStringLiteral("I couldn't read the calendars on this account just now.");
    }
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<void> CalendarSyncController::save()
{
    if (isSaving()) {
        co_return;
    }
    // In reply order, so the body is the same for the same choice.
    QStringList ids;
    for (const SelectableCalendar& calendar : m_calendars) {
        if (m_working.contains(calendar.vendorCalendarId)) {
            ids.append(calendar.vendorCalendarId);
        }
    }
    auto running = m_save.run(
        [&] { return CalendarSelectionService::setSelection(m_connectionId, std::move(ids)); });
    Q_EMIT changed();
    auto outcome = co_await std::move(running);
    if (outcome.dropped()) {
        co_return;
    }
    if (outcome.succeeded()) {
        take(std::move(outcome.value()));
    } else {
        m_error = QStringLiteral("I couldn't update which calendars I watch. Please try again.");
    }
    Q_EMIT changed();
}
