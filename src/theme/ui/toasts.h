#pragma once

#include "models/toast_action.h"
#include "models/toast_variant.h"
#include "theme/ui/toast_item.h"
#include "theme/ui/toast_log.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <chrono>

// The program's short feedback. Every toast shown is visible at once, stacked at the bottom
// right of the context's window (across the bottom below 600 px of window width), newest
// lowest; each leaves after its own duration, by its close button or by an action. There is no
// waiting line, no maximum and no merging of equal toasts.
//
// Interface thread only. `context` must lie below the window's root OverlayHost; without one
// the call is dropped silently. Callers that may run after their page has closed check that
// the context is still shown first. Toasts never take the focus or the Escape key.
//
// `builder`, when given, makes the whole body in place of the standard card (the timer,
// animations and width bounds stay).
void showToast(QWidget* context, const QString& title, const QString& message = {},
               ToastVariant variant = ToastVariant::success,
               std::chrono::milliseconds duration = std::chrono::seconds(4),
               QList<ToastAction> actions = {}, ToastBuilder builder = {});
// The short forms always stay 4 s and carry no actions.
void showError(QWidget* context, const QString& title, const QString& message = {});
void showSuccess(QWidget* context, const QString& title, const QString& message = {});
void showWarning(QWidget* context, const QString& title, const QString& message = {});
void showInfo(QWidget* context, const QString& title, const QString& message = {});
