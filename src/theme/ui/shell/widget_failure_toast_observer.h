#pragma once

#include "models/widget_failure.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// Turns each dashboard card failure announced on WidgetFailureBus into a 6-second warning toast
// over `context`'s window ("<card> could not load" with the failure's message). The toast is
// shown after the current frame, since the bus may deliver while the interface is being built;
// a failure whose frame outlives the observer shows nothing. Draws nothing; a child object of
// `context`.
class WidgetFailureToastObserver final : public QObject {
    Q_OBJECT
public:
    static constexpr int kLifetimeMs = 6000;

    explicit WidgetFailureToastObserver(QWidget* context);

    [[nodiscard]] static QString toastTitle(const WidgetFailure& failure);

private:
    void onFailure(const WidgetFailure& failure);

    QPointer<QWidget> m_context;
};
