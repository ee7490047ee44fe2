#pragma once

#include "models/desktop_context.h"
#include "models/desktop_context_settings.h"
#include "services/platform/desktop_context_capability.h"

#include <QObject>

#include <nlohmann/json_fwd.hpp>

#include <qcorotask.h>

#include <optional>

// The screen-awareness capture service. This build captures nothing yet: turning capture on
// asks the capability probe whether the native side can observe, and a chat turn never carries
// a desktop context. The status stays unavailable until capture is turned on in this run.
// Notifies changed() on every change of its status or settings.
class DesktopContextService final : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static DesktopContextService& instance();

    // The context to send with a chat turn as "desktopContext"; nothing while capture is off,
    // the window is off-limits or the last capture is stale.
    [[nodiscard]] std::optional<nlohmann::ordered_json> currentContextForChat() const;

    [[nodiscard]] DesktopContextStatus status() const { return m_status; }
    // Notifies only when the status changes.
    void setStatus(DesktopContextStatus status);

    // Turns capture on: idle when the native side can observe, else unavailable. Notifies in
    // both cases.
    [[nodiscard]] QCoro::Task<void> enable();
    // Turns capture off at once: disabled, and notifies.
    void disable();
    // Makes `settings` the ones capture follows and notifies.
    void applyLocalSettings(const DesktopContextSettings& settings);
    // The settings last applied; none before the first.
    [[nodiscard]] const std::optional<DesktopContextSettings>& settings() const
    {
        return m_settings;
    }

    [[nodiscard]] DesktopContextCapability& capability() { return m_capability; }

    // Back to the start of a run: unavailable, no settings, the native probe.
    void resetForTesting();

Q_SIGNALS:
    void changed();

private:
    DesktopContextService() = default;

    DesktopContextStatus m_status = DesktopContextStatus::unavailable;
    std::optional<DesktopContextSettings> m_settings;
    DesktopContextCapability m_capability;
};
