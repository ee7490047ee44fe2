#pragma once

#include "theme/app_icons.h"

#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>

class QWidget;

// A question the user must answer with one of `actions`: the small dialogs' card with the
// title (after `icon` in the warning colour, when given), the body and one button per action,
// the last one the primary button (it has the focus; Enter presses it). Neither Escape nor a
// tap outside closes it. Completes with the index of the action pressed, or nothing when the
// window goes away first or `context` has no window. Counts as an open modal while it is up.
[[nodiscard]] QCoro::Task<std::optional<int>>
showElegantChoiceDialog(QWidget* context, QString title, QString body, QStringList actions,
                        std::optional<AppIcon> icon = std::nullopt);
