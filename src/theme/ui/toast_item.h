#pragma once

#include "models/toast_action.h"
#include "models/toast_variant.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>

class OverlayHost;
class QWidget;

// Makes the whole body of a custom toast. It receives the toast's dismiss callback (safe to
// call at any time, also after the toast has gone) and returns a new widget, which the toast
// then owns.
using ToastBuilder = std::function<QWidget*(std::function<void()> dismiss)>;

// One shown toast. Immutable; the queue makes one per call and the address is its identity, so
// two calls with the same texts are two toasts.
struct ToastItem {
    QString title;
    QString message;
    ToastVariant variant = ToastVariant::success;
    QList<ToastAction> actions;
    std::chrono::milliseconds duration{0};
    ToastBuilder builder;
    // The root overlay of the window the toast is shown in.
    QPointer<OverlayHost> host;
};
