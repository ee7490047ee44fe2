#pragma once

#include "models/walker_state.h"
#include "services/net/request_scope.h"

#include <QObject>

#include <qcorotask.h>

#include <memory>

class OnboardingWalkerApi;

// Reads the walker's progress once for the strip of a page outside the plan steps. UI thread
// only. A failed read announces nothing. Lifetime: owned by its page; destroying it aborts the
// read, and nothing is announced after.
class WalkerProgressRead final : public QObject {
    Q_OBJECT
public:
    WalkerProgressRead(std::shared_ptr<const OnboardingWalkerApi> api, QObject* parent = nullptr);
    ~WalkerProgressRead() override;

    // Starts the read (a read still running is aborted).
    void start();

Q_SIGNALS:
    void progressRead(const WalkerProgress& progress);

private:
    QCoro::Task<void> run();

    std::shared_ptr<const OnboardingWalkerApi> m_api;
    PendingRequest m_read;
};
