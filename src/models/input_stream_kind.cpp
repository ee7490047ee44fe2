#include "models/input_stream_kind.h"

#include <utility>

namespace {

constexpr qint64 kMinutesPerDay = 1440;
constexpr qint64 kMinutesPerHour = 60;

constexpr std::pair<InputStreamKind, const char*> kWire[] = {
    {InputStreamKind::webhook, "WEBHOOK"}, {InputStreamKind::poll, "POLL"},
    {InputStreamKind::clock, "CLOCK"},     {InputStreamKind::push, "PUSH"},
    {InputStreamKind::manual, "MANUAL"},
};

// Never negative, whatever the sign of m.
qint64 modulo(qint64 m, qint64 n)
{
    const qint64 r = m % n;
    return r < 0 ? r + n : r;
}

QString pollPhrase(std::optional<qint64> cadence)
{
    if (!cadence) {
        return QStringLiteral("Check on a cadence");
    }
    const qint64 m = *cadence;
    if (modulo(m, kMinutesPerDay) == 0) {
        const qint64 days = m / kMinutesPerDay;
        return days == 1 ? QStringLiteral("Check every day")
                         : QStringLiteral("Check every %1 days").arg(days);
    }
    if (modulo(m, kMinutesPerHour) != 0) {
        return QStringLiteral("Check every %1 min").arg(m);
    }
    const qint64 hours = m / kMinutesPerHour;
    return hours == 1 ? QStringLiteral("Check every hour")
                      : QStringLiteral("Check every %1 hours").arg(hours);
}

} // namespace

InputStreamKind inputStreamKindFromWire(const std::optional<QString>& text)
{
    if (text) {
        const QString upper = text->toUpper();
        for (const auto& [kind, wire] : kWire) {
            if (upper == QLatin1String(wire)) {
                return kind;
            }
        }
    }
    return InputStreamKind::poll;
}

QString inputStreamKindWire(InputStreamKind kind)
{
    for (const auto& [value, wire] : kWire) {
        if (value == kind) {
            return QString::fromLatin1(wire);
        }
    }
    return QStringLiteral("POLL");
}

QString enumText(InputStreamKind kind)
{
    switch (kind) {
    case InputStreamKind::webhook:
        return QStringLiteral("InputStreamKind.webhook");
    case InputStreamKind::poll:
        return QStringLiteral("InputStreamKind.poll");
    case InputStreamKind::clock:
        return QStringLiteral("InputStreamKind.clock");
    case InputStreamKind::push:
        return QStringLiteral("InputStreamKind.push");
    case InputStreamKind::manual:
        return QStringLiteral("InputStreamKind.manual");
    }
    return QStringLiteral("InputStreamKind.unknown");
}

QString describeWithCadence(InputStreamKind kind, std::optional<qint64> cadenceMinutes)
{
    switch (kind) {
    case InputStreamKind::webhook:
        return QStringLiteral("Push when ready");
    case InputStreamKind::poll:
        return pollPhrase(cadenceMinutes);
    case InputStreamKind::clock:
        return QStringLiteral("On schedule");
    case InputStreamKind::push:
        return QStringLiteral("Stay connected");
    case InputStreamKind::manual:
        return QStringLiteral("When you upload");
    }
    return pollPhrase(cadenceMinutes);
}
