#include "state/widget_providers/calendar_widget_provider.h"

#include "utils/timestamp.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

namespace {

// " - May 3, 2:30 PM" in the default locale, the time as it was read (a time in UTC stays in
// UTC); nothing for a start that does not read.
QString calendarEventWhen(const std::optional<QString>& start)
{
    if (!start) {
        return {};
    }
    const std::optional<Timestamp> when = Timestamp::parseIso8601(*start);
    if (!when) {
        return {};
    }
    const QString text = QLocale().toString(when->toQDateTime(), QStringLiteral("MMM d, h:mm AP"));
    return text.isEmpty() ? QString() : QStringLiteral(" - ") + text;
}

QString calendarEventLines(const Json* events)
{
    if (!events) {
        return {};
    }
    QStringList lines;
    for (const Json& event : *events) {
        if (lines.size() == 3) {
            break;
        }
        ModuleRead::requireMapEntry(event, "upcomingEvents");
        const std::optional<QString> type = ModuleRead::text(event, "eventType");
        const std::optional<QString> start = ModuleRead::text(event, "startDate");
        const QString marker =
            type == QLatin1String("MEETING") ? QStringLiteral("📅 ") : QStringLiteral("📌 ");
        lines.append(marker +
                     ModuleRead::text(event, "title").value_or(QStringLiteral("Untitled event")) +
                     calendarEventWhen(start));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

CalendarWidgetProvider::CalendarWidgetProvider()
    : ModuleWidgetProvider(QStringLiteral("calendar"), 9, QStringLiteral("CalendarProvider"))
{
}

bool CalendarWidgetProvider::offersCard(const Json&) const
{
    return true;
}

HomeWidget CalendarWidgetProvider::buildCard(const Json& data) const
{
    const qint64 upcoming = ModuleRead::integer(data, "upcomingEventsCount");
    const qint64 overdue = ModuleRead::integer(data, "overdueCount");
    const Json* events = ModuleRead::list(data, "upcomingEvents");

    HomeWidget::Fields fields = baseFields(QStringLiteral("calendar_upcoming"), data);
    fields.title = QStringLiteral("Upcoming Events");
    fields.priority = WidgetPriority::medium;
    fields.color = WidgetColors::blue;
    fields.icon = WidgetGlyphs::calendar;
    fields.iconAsset = QStringLiteral("assets/icons/calendar.svg");
    fields.actionLabel = QStringLiteral("View Calendar");
    fields.actionRoute = QStringLiteral("/calendar");
    if (upcoming == 0 && overdue == 0) {
        fields.subtitle = QStringLiteral("Nothing scheduled");
    } else {
        QString subtitle =
            ModuleRead::counted(upcoming, QStringLiteral("event"), QStringLiteral("events"));
        if (overdue > 0) {
            subtitle += QStringLiteral(" • %1 overdue").arg(overdue);
        }
        fields.subtitle = subtitle;
    }
    fields.description = calendarEventLines(events);
    return HomeWidget(std::move(fields));
}
