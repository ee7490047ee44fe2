#pragma once

#include <QString>

#include <qcorotask.h>

#include <optional>

class QWidget;
class StrategySessionLauncher;

// Takes the user into a new conversation that reworks the goal's plan, optionally of one
// strategy, with a first message asking to restrategize. A refused open shows a red message
// bar on `context` (when it is still shown) and leaves the user where they are. Gives the
// conversation opened, none otherwise.
QCoro::Task<std::optional<QString>>
showRestrategizeDialog(QWidget* context, StrategySessionLauncher* launcher, QString goalId,
                       std::optional<QString> goalLabel = std::nullopt,
                       std::optional<QString> existingStrategyId = std::nullopt);
