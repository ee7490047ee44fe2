#pragma once

#include "data/camera_feed.h"
#include "models/camera_live_metrics.h"
#include "services/artifacts/lease_timers.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

// The state of the cameras page: the feeds of the active workspace's persona, the selected feed,
// and the live reading of its camera, polled at once, then every 2 s until the camera has been
// seen running or for at most 8 ticks, then every 5 s, until another feed is selected or the
// controller goes.
//
// A reading of a camera no longer selected, or older than one already applied, is dropped. A
// poll without a reading marks the camera unreachable until the next reading. The feeds load
// again only when the workspace's persona changes. UI thread only.
//
// Lifetime: owned by the page. Destroying the controller stops its timer and aborts the fetches
// still running; nothing of it is touched after.
class CameraEnvironmentController final : public QObject {
    Q_OBJECT
public:
    enum class Status { live, offline, connecting, idle };

    static constexpr int kFastPollMs = 2000;
    static constexpr int kSlowPollMs = 5000;
    static constexpr int kFastTicks = 8;

    struct Inputs {
        // The active workspace's persona layout id; none without one.
        std::function<std::optional<QString>()> personaLayoutId;
        // The feeds of a persona layout.
        std::function<QList<CameraFeed>(const std::optional<QString>& personaLayoutId)> feedsFor;
        // The live reading of a camera key; none when there is none. `owner` going away aborts it.
        std::function<QCoro::Task<std::optional<CameraLiveMetrics>>(QString cameraKey,
                                                                    QPointer<QObject> owner)>
            fetch;
        std::shared_ptr<LeaseTimers> timers;
        // The feed the route names, selected first when some feed has it.
        std::optional<QString> cameraId;
    };

    explicit CameraEnvironmentController(Inputs inputs, QObject* parent = nullptr);
    ~CameraEnvironmentController() override;

    // The first load.
    void start();
    // Loads again when the workspace's persona differs from the one loaded.
    void workspaceChanged();
    // Selects the feed of `id` (nothing when it is selected already) and restarts the poll.
    void select(const QString& id);
    // The route names another camera: selects it as select() does.
    void setRouteCameraId(const std::optional<QString>& cameraId);

    // The feed the route names; none on "/cameras".
    [[nodiscard]] const std::optional<QString>& routeCameraId() const { return m_inputs.cameraId; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const QList<CameraFeed>& feeds() const { return m_feeds; }
    [[nodiscard]] const std::optional<QString>& selectedId() const { return m_selectedId; }
    // The feed of the selected id, else the first feed; none without feeds or selection.
    [[nodiscard]] std::optional<CameraFeed> selectedFeed() const;
    [[nodiscard]] const std::optional<CameraLiveMetrics>& reading() const { return m_reading; }
    [[nodiscard]] bool isUnreachable() const { return m_unreachable; }
    [[nodiscard]] bool isPolling() const { return static_cast<bool>(m_poll); }

    [[nodiscard]] Status status() const;
    // "Live", "Camera offline", "Connecting", "Camera idle".
    [[nodiscard]] static QString statusLabel(Status status);
    // The area when every feed shares one, else "<n> cameras across <m> areas".
    [[nodiscard]] QString subtitle() const;
    // "<area> · <label>" and what the camera is doing.
    [[nodiscard]] QString caption(const CameraFeed& feed) const;
    // The feed's metrics with the live figures while the camera runs.
    [[nodiscard]] QList<CameraMetric> metricsFor(const CameraFeed& feed) const;
    // The feed's zones with the live counts while the camera runs with a non-empty zone map.
    [[nodiscard]] QList<CameraZone> zonesFor(const CameraFeed& feed) const;
    // "12s ago", "1m ago", "2h ago" for an age in whole seconds (a negative age reads 0 s).
    [[nodiscard]] static QString ago(qint64 seconds);

Q_SIGNALS:
    void changed();

private:
    void load(const std::optional<QString>& personaLayoutId);
    void selectFeed(const QString& id);
    void startPolling(const QString& cameraKey);
    void stopPolling();
    void fastTick(quint64 generation, const QString& cameraKey);
    QCoro::Task<void> fetchLive(QString cameraKey);

    Inputs m_inputs;
    QList<CameraFeed> m_feeds;
    std::optional<QString> m_selectedId;
    bool m_loading = true;
    bool m_loadedOnce = false;
    std::optional<QString> m_loadedPersona;
    std::optional<CameraLiveMetrics> m_reading;
    bool m_unreachable = false;
    std::unique_ptr<LeaseTimers::Handle> m_poll;
    // A timer replaced inside its own tick, released at the next tick of its successor.
    std::unique_ptr<LeaseTimers::Handle> m_retired;
    int m_fastLeft = 0;
    // Raised by every restart of the poll: a reading of an older poll is dropped.
    quint64 m_pollGeneration = 0;
    quint64 m_fetchSerial = 0;
    quint64 m_appliedSerial = 0;
};
