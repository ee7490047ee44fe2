#pragma once

#include "models/toast_variant.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <chrono>

// What a shown toast said, for tests and diagnostics.
struct ToastRecord {
    QPointer<QWidget> context;
    QString title;
    QString message;
    ToastVariant variant = ToastVariant::success;
    std::chrono::milliseconds duration{0};
    QStringList actionLabels;
};

// The newest toasts that reached a window, oldest first, at most kCapacity. A call dropped for
// want of an overlay is not recorded.
class ToastLog final {
public:
    static constexpr int kCapacity = 32;

    [[nodiscard]] static QList<ToastRecord> entries();
    static void clear();
    static void record(ToastRecord record);

    ToastLog() = delete;
};
