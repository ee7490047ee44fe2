#pragma once

#include "state/settings/calendar_sync_controller.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <memory>
#include <optional>

class QVBoxLayout;
class ElegantSwitch;

// The card of a calendar connection's settings that chooses which calendars the assistant
// keeps up with: one switch per calendar, edited locally and saved together (see
// CalendarSyncController). Loads when first shown and on "Try again".
class CalendarSyncSection final : public QWidget {
    Q_OBJECT
public:
    // Takes the controller over.
    explicit CalendarSyncSection(std::unique_ptr<CalendarSyncController> controller,
                                 QWidget* parent = nullptr);
    ~CalendarSyncSection() override;

    [[nodiscard]] CalendarSyncController& controller() const { return *m_controller; }
    [[nodiscard]] bool isLoading() const { return m_controller->isLoading(); }
    [[nodiscard]] bool isSaving() const { return m_controller->isSaving(); }
    [[nodiscard]] const std::optional<QString>& error() const { return m_controller->error(); }
    [[nodiscard]] const QList<SelectableCalendar>& calendars() const
    {
        return m_controller->calendars();
    }
    [[nodiscard]] const QSet<QString>& savedSelection() const
    {
        return m_controller->savedSelection();
    }
    [[nodiscard]] const QSet<QString>& workingSelection() const
    {
        return m_controller->workingSelection();
    }
    // The working selection differs from the saved one.
    [[nodiscard]] bool isDirty() const { return m_controller->isDirty(); }
    // The status line under a calendar's name, if any.
    [[nodiscard]] std::optional<QString> statusLine(const SelectableCalendar& calendar) const
    {
        return m_controller->statusLine(calendar);
    }

    [[nodiscard]] ElegantSwitch* switchFor(const QString& vendorCalendarId) const;

    void setOn(const QString& vendorCalendarId, bool on);
    QCoro::Task<void> load();
    QCoro::Task<void> save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();
    [[nodiscard]] QWidget* buildRow(const SelectableCalendar& calendar, bool last);

    std::unique_ptr<CalendarSyncController> m_controller;
    bool m_started = false;
    QVBoxLayout* m_column = nullptr;
    QPointer<QWidget> m_parts;
};
