#pragma once

#include "support/fake_service.h"

#include <QList>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

class QNetworkReply;
class QTemporaryDir;

// The fake service on a thread of its own, so that the UI thread being measured neither waits
// for it nor delays what it sends, behind all four hosts of a client signed in with valid
// tokens (an in-memory secure store and preferences in a temporary folder).
class BenchService final {
public:
    BenchService();
    ~BenchService();
    BenchService(const BenchService&) = delete;
    BenchService& operator=(const BenchService&) = delete;

    [[nodiscard]] bool ok() const { return m_listening; }
    [[nodiscard]] QString baseUrl() const { return m_baseUrl; }

    // Runs `script` on the service's thread (routes may only be set there) and waits for it.
    void script(const std::function<void(FakeService&)>& script);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QThread m_thread;
    QObject* m_context = nullptr;
    FakeService* m_fake = nullptr;
    bool m_listening = false;
    QString m_baseUrl;
};

// How a bench waits for a condition: benchWaitUntil or benchWaitUntilPrompt.
using BenchWait = bool (*)(const std::function<bool()>& done, int timeoutMs);
// A floor's plain fetch, once its requests are sent: waits with `wait` until every reply is in,
// reads each whole and deletes it later. True when each came without an error and with a body.
[[nodiscard]] bool benchReadWhole(const QList<QNetworkReply*>& replies, BenchWait wait);
