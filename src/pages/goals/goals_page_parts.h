#pragma once

#include "theme/app_icons.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

// The pieces the goals, subjects and input streams pages share.
namespace GoalsPageParts {

// The width of the list's rows for `available` logical pixels: at most 1280, 96 gutters.
[[nodiscard]] double bandWidth(double available);

// `card` centred at the top of a padded host, at most `maxWidth` wide.
[[nodiscard]] QWidget* centred(QWidget* card, int maxWidth = 1280);

// `count` loading cards of two placeholder bars each (`first` and `second`, height then width).
[[nodiscard]] QWidget* skeletonCards(int count, QSize first, QSize second, const QString& name);

// The card of an empty or failed state: a large icon, the heading, the text and the buttons
// side by side, centred.
[[nodiscard]] QWidget* messageCard(const AppIcon& icon,
                                   std::function<QColor(const QWidget*)> iconColor,
                                   const QString& title, const QString& text,
                                   const QList<QWidget*>& buttons, const QString& name);

// One row of a list: `content` with `gap` above and below.
[[nodiscard]] QWidget* rowCell(QWidget* content, int gap);

} // namespace GoalsPageParts
