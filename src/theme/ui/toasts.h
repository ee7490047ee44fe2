#pragma once

#include "models/toast_action.h"
#include "models/toast_variant.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>
#include <functional>

// Placeholder until the toast queue lands: a toast is logged as a console line
// "[Toast] <variant>: <title>" and kept in ToastLog; nothing is drawn yet. The signatures are
// the ones the queue will keep.

void showToast(QWidget* context, const QString& title, const QString& message = {},
               ToastVariant variant = ToastVariant::success,
               std::chrono::milliseconds duration = std::chrono::seconds(4),
               QList<ToastAction> actions = {});
void showError(QWidget* context, const QString& title, const QString& message = {});
void showSuccess(QWidget* context, const QString& title, const QString& message = {});
void showWarning(QWidget* context, const QString& title, const QString& message = {});
void showInfo(QWidget* context, const QString& title, const QString& message = {});

struct ToastRecord {
    QPointer<QWidget> context;
    QString title;
    QString message;
    ToastVariant variant = ToastVariant::success;
    std::chrono::milliseconds duration{0};
    QStringList actionLabels;
};

// The newest toasts shown, oldest first, at most kCapacity.
class ToastLog final {
public:
    static constexpr int kCapacity = 32;

    [[nodiscard]] static QList<ToastRecord> entries();
    static void clear();

    ToastLog() = delete;
};
