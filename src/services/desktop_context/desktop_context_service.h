#pragma once

#include <QObject>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The screen-awareness capture status, in this order.
enum class DesktopContextStatus { unavailable, disabled, idle, capturing, paused };

// The screen-awareness capture service. This build captures nothing yet, so a chat turn never
// carries a desktop context and the status stays unavailable until the capture code sets it.
// Notifies changed() on every change of its status.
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

Q_SIGNALS:
    void changed();

private:
    DesktopContextService() = default;

    DesktopContextStatus m_status = DesktopContextStatus::unavailable;
};
