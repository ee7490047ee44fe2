#include "state/strategist/strategist_adapters.h"

#include <cmath>

namespace {

constexpr qint64 kHour = 60;
constexpr qint64 kDay = 1440;
constexpr qint64 kWeek = 10080;

// Halves away from zero.
qint64 roundedRatio(qint64 minutes, qint64 unit)
{
    return std::llround(double(minutes) / double(unit));
}

} // namespace

QString humanizeCadenceMinutes(qint64 minutes)
{
    if (minutes <= 1) {
        return QStringLiteral("I'll check in nearly real-time.");
    }
    if (minutes <= 90) {
        return QStringLiteral("I'll check in every %1 minutes.").arg(minutes);
    }
    if (minutes < kDay) {
        return QStringLiteral("I'll check in every %1 hours.").arg(roundedRatio(minutes, kHour));
    }
    if (minutes >= kWeek) {
        const qint64 weeks = roundedRatio(minutes, kWeek);
        return weeks > 1 ? QStringLiteral("I'll check in every %1 weeks.").arg(weeks)
                         : QStringLiteral("I'll check in weekly.");
    }
    const qint64 days = roundedRatio(minutes, kDay);
    return days > 1 ? QStringLiteral("I'll check in every %1 days.").arg(days)
                    : QStringLiteral("I'll check in once a day.");
}

StrategyRatificationDisplay
onboardingProposalToRatification(std::optional<qint64> aggregationWindowMinutes,
                                 const QList<OnboardingCompetitionWarning>& competitionWarnings,
                                 const QString& name, const QString& narrative,
                                 std::function<void()> onLockIn, std::function<void()> onTweak,
                                 const std::optional<QString>& overlapAdvisory,
                                 const std::optional<QStringList>& routineDescriptions,
                                 const std::optional<QStringList>& subjectNames)
{
    StrategyRatificationDisplay display;
    display.title = name.isEmpty() ? QStringLiteral("Here's the plan I'd run for you.") : name;
    display.narrative = narrative;
    if (subjectNames && !subjectNames->isEmpty()) {
        RatificationAccountGroup group{QStringLiteral("WHAT I'LL WATCH"), {}};
        for (const QString& subject : *subjectNames) {
            group.accounts.append({QStringLiteral("keyword"), subject});
        }
        display.accountGroups.append(std::move(group));
    }
    display.cadenceText =
        !aggregationWindowMinutes || *aggregationWindowMinutes < 1
            ? QStringLiteral("I'll set the cadence once we lock this in. You can always retune "
                             "it from the Strategy page.")
            : humanizeCadenceMinutes(*aggregationWindowMinutes);
    if (routineDescriptions) {
        for (const QString& description : *routineDescriptions) {
            display.actions.append({description});
        }
    }
    QStringList notes;
    if (overlapAdvisory && !overlapAdvisory->trimmed().isEmpty()) {
        notes.append(overlapAdvisory->trimmed());
    }
    for (const OnboardingCompetitionWarning& warning : competitionWarnings) {
        if (const QString reason = warning.reason.trimmed(); !reason.isEmpty()) {
            notes.append(QStringLiteral("Heads-up: ") + reason);
        }
    }
    display.rationale = notes.isEmpty() ? narrative : notes.join(QStringLiteral("\n\n"));
    display.primaryLabel = QStringLiteral("Lock it in");
    display.secondaryLabel = QStringLiteral("Tweak something");
    display.onLockIn = std::move(onLockIn);
    display.onTweak = std::move(onTweak);
    return display;
}
