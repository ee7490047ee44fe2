#pragma once

#include "models/walker_state.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The texts of the onboarding completion page.
namespace OnboardingCompletionText {

// "today at 12:05 AM", "tomorrow at 12:30 PM", "Thursday at 7:00 AM": the ISO-8601 time in
// local time on a 12-hour clock, against `now` (local). None when the text does not parse.
[[nodiscard]] std::optional<QString> briefingTime(const QString& iso, const QDateTime& now);

// The hero's subline: the generic line without a completion, else the first briefing, else
// whether signals will come, else the call to connect an account.
[[nodiscard]] QString subline(const std::optional<WalkerCompletion>& completion,
                              const QDateTime& now);

} // namespace OnboardingCompletionText
