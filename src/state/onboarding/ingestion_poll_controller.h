#pragma once

#include "models/onboarding_walker_records.h"

#include <QList>
#include <QObject>

#include <qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

class OnboardingScheduler;
class OnboardingWalkerApi;

// What the ingestion strip knows: the sources of the last poll, polled every 4 s while any is
// queued or being read. Once every source has settled it waits 10 s, then fades for 600 ms and
// is hidden for good; an empty reply (or a failed read) hides it and ends the polling. Only
// one poll timer exists at a time. UI thread only.
class IngestionPollController final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPollInterval{4000};
    static constexpr std::chrono::milliseconds kFadeDelay{10000};
    static constexpr std::chrono::milliseconds kFadeDuration{600};

    // A null scheduler uses the system one.
    explicit IngestionPollController(std::shared_ptr<const OnboardingWalkerApi> api,
                                     OnboardingScheduler* scheduler = nullptr,
                                     QObject* parent = nullptr);
    ~IngestionPollController() override;

    // Polls once; later polls follow by themselves. Call once.
    void start();
    // The user closed the dock: hidden at once.
    void dismiss();

    [[nodiscard]] const QList<IngestionConnectorStatus>& statuses() const { return m_statuses; }
    // Not empty, and no source queued or learning.
    [[nodiscard]] bool isSettled() const;
    [[nodiscard]] bool hasActive() const;
    [[nodiscard]] bool isFading() const { return m_fading; }
    [[nodiscard]] bool isFaded() const { return m_faded; }
    [[nodiscard]] bool isDismissed() const { return m_dismissed; }
    // Something to show: sources known, not dismissed, not faded out.
    [[nodiscard]] bool isShown() const;
    // Clock time (ms) when every source was first seen settled.
    [[nodiscard]] std::optional<qint64> settledAtMillis() const { return m_settledAt; }

Q_SIGNALS:
    void changed();
    // The 600 ms fade-out starts now.
    void fadeStarted();

private:
    QCoro::Task<void> poll();
    void cancelPoll();

    std::shared_ptr<const OnboardingWalkerApi> m_api;
    OnboardingScheduler* m_scheduler;
    QList<IngestionConnectorStatus> m_statuses;
    quint64 m_pollTimer = 0;
    quint64 m_fadeTimer = 0;
    std::optional<qint64> m_settledAt;
    bool m_fading = false;
    bool m_faded = false;
    bool m_dismissed = false;
};
