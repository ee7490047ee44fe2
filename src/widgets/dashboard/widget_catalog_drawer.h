#pragma once

#include <qcorotask.h>

#include <functional>

class QWidget;

// The "Edit widgets" card catalogue over `context`'s window; completes when it closes and runs
// `onChanged` after every saved change. Stand-in: a sheet that names the catalogue; choosing,
// ordering and saving cards belong to the home dashboard.
QCoro::Task<void> showWidgetCatalogDrawer(QWidget* context, std::function<void()> onChanged);
