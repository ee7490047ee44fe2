#pragma once

#include "models/in_place_connect_result.h"
#include "models/oauth_connect_target.h"

#include <QObject>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

// The target of a platform word of cards and onboarding steps ("Instagram", "x", "youtube"),
// trimmed and compared without case; nothing for an empty or unknown word.
[[nodiscard]] std::optional<OAuthConnectTarget> resolveOAuthConnectTarget(const QString& word);

// The one-call connect flow: connects the target, reports a pending page selection through
// onPendingSelection, then, while `context` still exists, awaits the page picker. Never fails:
// every failure is `failed` (with a debug line) or `cancelled` (the user closed the consent
// window; no line). Shows nothing itself besides the picker; callers show their own toasts.
[[nodiscard]] QCoro::Task<InPlaceConnectResult>
runInPlaceConnect(QObject* context, OAuthConnectTarget target,
                  std::function<void()> onPendingSelection = {});
