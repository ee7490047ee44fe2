#pragma once

#include "state/strategist/strategist_display.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

// A competing strategy the onboarding proposal warns about.
struct OnboardingCompetitionWarning {
    QString reason;
    QString strategyId;
};

// The ratification display of a strategy proposal of the onboarding strategy step. Subject
// names become one "WHAT I'LL WATCH" group of keyword chips, routine descriptions the actions;
// the overlap advisory and the competition warnings ("Heads-up: " + reason) become the
// rationale, which is the narrative when there are none. The warnings' strategy ids are unused.
[[nodiscard]] StrategyRatificationDisplay
onboardingProposalToRatification(std::optional<qint64> aggregationWindowMinutes,
                                 const QList<OnboardingCompetitionWarning>& competitionWarnings,
                                 const QString& name, const QString& narrative,
                                 std::function<void()> onLockIn, std::function<void()> onTweak,
                                 const std::optional<QString>& overlapAdvisory,
                                 const std::optional<QStringList>& routineDescriptions,
                                 const std::optional<QStringList>& subjectNames);

// The cadence sentence for a window of `minutes` (at least 1): "I'll check in nearly
// real-time.", "… every 30 minutes.", "… every 2 hours.", "… once a day.", "… every 2 days.",
// "… weekly.", "… every 3 weeks.".
[[nodiscard]] QString humanizeCadenceMinutes(qint64 minutes);
