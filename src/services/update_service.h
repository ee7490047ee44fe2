#pragma once

#include "models/update_info.h"

#include <QObject>

#include <qcorotask.h>

#include <optional>

// The desktop self-update service. Stand-in until the update checker lands: it knows no
// manifest, so a check finds nothing, and it downloads nothing. What a manifest check finds is
// published through publishCheckResult(), which the checker will call.
class UpdateService final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static UpdateService& instance();

    // Started without awaiting at start and on every return to the foreground.
    QCoro::Task<void> checkForUpdate();

    [[nodiscard]] int checksRun() const { return m_checks; }

    // The newest version a check found, or none.
    [[nodiscard]] const std::optional<UpdateInfo>& availableUpdate() const { return m_available; }
    // Raised when the manifest's minimum supported version is above the running one; never
    // lowered again during the run.
    [[nodiscard]] bool updateRequired() const { return m_required; }

    // The outcome of one manifest check. `required` false leaves a raised flag raised.
    void publishCheckResult(std::optional<UpdateInfo> available, bool required);

    // Downloads, verifies and prepares the available update's installer. Never throws; a call
    // while a download runs does nothing. Without a download descriptor it only logs.
    QCoro::Task<void> triggerDesktopUpdate();
    [[nodiscard]] int triggersRun() const { return m_triggers; }

    // Tests only: no update, flag lowered, counters at 0.
    void resetForTesting();

Q_SIGNALS:
    void availableUpdateChanged();
    void updateRequiredChanged(bool required);

private:
    UpdateService() = default;
    int m_checks = 0;
    int m_triggers = 0;
    std::optional<UpdateInfo> m_available;
    bool m_required = false;
};
