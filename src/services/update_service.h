#pragma once

#include <QObject>

#include <qcorotask.h>

// The desktop self-update service. Placeholder until the update checker lands: it knows no
// manifest, so a check finds nothing.
class UpdateService final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static UpdateService& instance();

    // Started without awaiting at start and on every return to the foreground.
    QCoro::Task<void> checkForUpdate();

    [[nodiscard]] int checksRun() const { return m_checks; }

private:
    UpdateService() = default;
    int m_checks = 0;
};
