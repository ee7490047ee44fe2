#pragma once

#include "models/widget_failure.h"

#include <QObject>
#include <QSet>
#include <QString>

// The app-wide announcement of dashboard cards that failed to load. Each card (by shape id,
// else module id) is announced at most once per run; nothing is kept for late listeners.
// Delivers synchronously on the interface thread, possibly while the interface is being built.
class WidgetFailureBus final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static WidgetFailureBus& instance();

    // Emits failureAnnounced unless this card was announced before in this run.
    void announce(const WidgetFailure& failure);

    // Tests only: forgets the cards announced so far.
    void resetForTesting();

Q_SIGNALS:
    void failureAnnounced(const WidgetFailure& failure);

private:
    WidgetFailureBus() = default;

    QSet<QString> m_announced;
};
