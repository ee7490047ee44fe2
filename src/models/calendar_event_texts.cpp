#include "models/calendar_event_texts.h"

#include "utils/calendar_days.h"

#include <QDateTime>
#include <QTime>

namespace {

struct PromptParts {
    const char* opening;
    const char* connecting;
    const char* closing;
};

PromptParts promptFor(const QString& kind)
{
    const QString key = kind.toLower();
    if (key == QLatin1String("tweet")) {
        return {"Create a compelling tweet about the ", " happening on ",
                ". Keep it engaging and under 280 characters."};
    }
    if (key == QLatin1String("facebook post")) {
        return {"Write an engaging Facebook post about the ", " scheduled for ",
                ". Make it informative and shareable."};
    }
    if (key == QLatin1String("video")) {
        return {"Create a video script about the ", " taking place on ",
                ". Include key talking points and a compelling narrative."};
    }
    if (key == QLatin1String("poster")) {
        return {"Design content for a poster promoting the ", " on ",
                ". Include compelling headlines and key information."};
    }
    return {"Create content about the ", " happening on ", "."};
}

} // namespace

QString CalendarEventTexts::typeLabel(EventType type)
{
    switch (type) {
    case EventType::Event:
        return QStringLiteral("Event");
    case EventType::Deadline:
        return QStringLiteral("Deadline");
    case EventType::Milestone:
        return QStringLiteral("Milestone");
    case EventType::Reminder:
        return QStringLiteral("Reminder");
    case EventType::ContentPost:
        return QStringLiteral("Content Post");
    case EventType::Meeting:
        return QStringLiteral("Meeting");
    case EventType::TaskDue:
        return QStringLiteral("Task Due");
    case EventType::Automation:
        return QStringLiteral("Automation");
    case EventType::Political:
        return QStringLiteral("Political");
    case EventType::Social:
        return QStringLiteral("Social");
    case EventType::Content:
        return QStringLiteral("Content");
    case EventType::Special:
        return QStringLiteral("Special");
    case EventType::Religious:
        return QStringLiteral("Religious");
    case EventType::Patriotic:
        return QStringLiteral("Patriotic");
    }
    return QStringLiteral("Event");
}

QString CalendarEventTexts::typeIconAsset(EventType type)
{
    const auto asset = [](const char* name) {
        return QStringLiteral("assets/icons/") + QLatin1String(name) + QStringLiteral(".svg");
    };
    switch (type) {
    case EventType::Event:
        return asset("event");
    case EventType::Deadline:
        return asset("deadline");
    case EventType::Milestone:
        return asset("milestone");
    case EventType::Reminder:
        return asset("reminder");
    case EventType::ContentPost:
        return asset("content_post");
    case EventType::Meeting:
        return asset("meeting");
    case EventType::TaskDue:
        return asset("task_due");
    case EventType::Automation:
        return asset("automation");
    case EventType::Political:
        return asset("political");
    case EventType::Social:
        return asset("website");
    case EventType::Content:
        return asset("content");
    case EventType::Special:
        return asset("special");
    case EventType::Religious:
        return asset("religious");
    case EventType::Patriotic:
        return asset("patriotic");
    }
    return asset("event");
}

QString CalendarEventTexts::timeDisplay(const TrackedEvent& event, const Timestamp& now)
{
    const qint64 days = calendarDaysBetween(now, event.date());
    if (days == 0) {
        const QTime time = event.date().toLocal().toQDateTime().time();
        if (time.hour() == 0 && time.minute() == 0) {
            return QStringLiteral("Today");
        }
        return time.toString(QStringLiteral("HH:mm"));
    }
    if (days == 1) {
        return QStringLiteral("Tomorrow");
    }
    if (days == -1) {
        return QStringLiteral("Yesterday");
    }
    if (days >= 2 && days <= 7) {
        return QString::number(days) + QLatin1Char('d');
    }
    return event.formattedDate();
}

QString CalendarEventTexts::prefilledText(const TrackedEvent& event, const QString& actionKind)
{
    const PromptParts parts = promptFor(actionKind);
    return QLatin1String(parts.opening) + typeLabel(event.type()) + QStringLiteral(" event: \"") +
           event.title() + QLatin1Char('"') + QLatin1String(parts.connecting) +
           event.formattedDate() + QLatin1String(parts.closing);
}
