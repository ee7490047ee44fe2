#include "state/onboarding/onboarding_completion_text.h"

#include <QTimeZone>

#include <array>

namespace {

QString completionClock(const QTime& time)
{
    const int hour = time.hour();
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    return QString::number(twelve) + QLatin1Char(':') +
           QStringLiteral("%1").arg(time.minute(), 2, 10, QLatin1Char('0')) +
           (hour < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM"));
}

QString completionWeekday(int dayOfWeek)
{
    static const std::array<const char*, 7> kNames{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                   "Friday", "Saturday", "Sunday"};
    return QString::fromLatin1(kNames[static_cast<size_t>((dayOfWeek - 1) % 7)]);
}

} // namespace

std::optional<QString> OnboardingCompletionText::briefingTime(const QString& iso,
                                                              const QDateTime& now)
{
    QDateTime when = QDateTime::fromString(iso.trimmed(), Qt::ISODateWithMs);
    if (!when.isValid()) {
        when = QDateTime::fromString(iso.trimmed(), Qt::ISODate);
    }
    if (!when.isValid()) {
        return std::nullopt;
    }
    const QDateTime local = when.toLocalTime();
    const QDateTime localNow = now.toLocalTime();
    const QDate today = localNow.date();
    const QDate tomorrow = QDateTime(today, QTime(0, 0)).addSecs(86400).date();
    const QString clock = completionClock(local.time());
    if (local.date() == today) {
        return QStringLiteral("today at ") + clock;
    }
    if (local.date() == tomorrow) {
        return QStringLiteral("tomorrow at ") + clock;
    }
    return completionWeekday(local.date().dayOfWeek()) + QStringLiteral(" at ") + clock;
}

QString OnboardingCompletionText::subline(const std::optional<WalkerCompletion>& completion,
                                          const QDateTime& now)
{
    if (!completion) {
        return QStringLiteral("Here's what we'll be doing for you. Numbers will firm up as the "
                              "engine finishes setting things up.");
    }
    if (completion->firstBriefingAt) {
        if (auto time = briefingTime(*completion->firstBriefingAt, now)) {
            return QStringLiteral("Your first morning report is set for ") + *time +
                   QLatin1Char('.');
        }
    }
    if (completion->streamsCount > 0 || completion->connectionsCount > 0) {
        return QStringLiteral("First signals usually land within a day.");
    }
    return QStringLiteral("I'll get to work as soon as you connect an account.");
}
