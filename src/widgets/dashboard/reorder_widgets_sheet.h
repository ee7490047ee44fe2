#pragma once

#include <QList>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <utility>

class QWidget;

// The "Reorder widgets" sheet over `context`'s window, listing `titles` (shape id and card
// title, in the order shown). Stand-in: shows the order and closes; dragging and saving belong
// to the home dashboard. Answers true only after a saved change, so false here; "Edit widgets"
// closes the sheet and runs `onOpenWidgetCatalog`.
QCoro::Task<bool> showReorderWidgetsSheet(QWidget* context,
                                          std::function<void()> onOpenWidgetCatalog,
                                          QList<std::pair<QString, QString>> titles);
