#include "pages/landing/leader/mobile_home_rules.h"

#include "utils/calendar_days.h"

#include <algorithm>

std::optional<QString> MobileHomeRules::swipeDestination(double velocity, bool expanded)
{
    if (expanded) {
        return std::nullopt;
    }
    if (velocity > kSwipeSpeed) {
        return QStringLiteral("/setup-hub");
    }
    if (velocity < -kSwipeSpeed) {
        return QStringLiteral("/unified-home/ccc");
    }
    return std::nullopt;
}

double MobileHomeRules::feedBottomInset(bool expanded, double composerHeight, double safeBottom)
{
    if (expanded) {
        return safeBottom + 160;
    }
    if (composerHeight > 0) {
        return std::max(composerHeight - 48, 0.0) + 40;
    }
    return 160;
}

double MobileHomeRules::monogramScale(double scrollOffset)
{
    const double f = std::clamp(scrollOffset / 100.0, 0.0, 1.0);
    return 1.0 - 0.4 * f;
}

double MobileHomeRules::monogramOpacity(double scrollOffset, bool carouselShown)
{
    if (carouselShown) {
        return 0;
    }
    const double f = std::clamp(scrollOffset / 100.0, 0.0, 1.0);
    return std::clamp(1.0 - f, 0.3, 1.0);
}

std::optional<QString> MobileHomeRules::firstName(const std::optional<QString>& name)
{
    if (!name || name->isEmpty()) {
        return std::nullopt;
    }
    const QString first = name->section(QLatin1Char(' '), 0, 0);
    if (first.isEmpty()) {
        return std::nullopt;
    }
    return first;
}

QString MobileHomeRules::barTitle(const QString& title)
{
    if (title.size() <= kTitleLimit) {
        return title;
    }
    return title.left(kTitleLimit) + QStringLiteral("...");
}

QString MobileHomeRules::createdText(const std::optional<QDateTime>& created, const QDateTime& now)
{
    if (!created || !created->isValid()) {
        return QStringLiteral("Unknown");
    }
    const QDateTime local = created->toLocalTime();
    const qint64 days = calendarDaysBetween(local, now);
    const QString time = QString::number(local.time().hour()) + QLatin1Char(':') +
                         QStringLiteral("%1").arg(local.time().minute(), 2, 10, QLatin1Char('0'));
    if (days < 1) {
        return QStringLiteral("Today at ") + time;
    }
    if (days == 1) {
        return QStringLiteral("Yesterday at ") + time;
    }
    if (days < 7) {
        return QString::number(days) + QStringLiteral(" days ago");
    }
    const QDate date = local.date();
    return QString::number(date.day()) + QLatin1Char('/') + QString::number(date.month()) +
           QLatin1Char('/') + QString::number(date.year());
}

QString MobileHomeRules::sourceText(const QString& sourceName)
{
    return sourceName.section(QLatin1Char('.'), -1);
}

QString MobileHomeRules::backTarget(bool expanded, const std::optional<QString>& from)
{
    if (expanded) {
        return QStringLiteral("/dashboard");
    }
    return from == QStringLiteral("notifications") ? QStringLiteral("/notifications")
                                                   : QStringLiteral("/content");
}
