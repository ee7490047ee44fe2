#include "bench_service.h"

#include "config/env_config.h"
#include "services/net/dio_client.h"
#include "services/stores/hive_bootstrap.h"
#include "services/stores/memory_secure_store.h"
#include "services/stores/preferences_store.h"
#include "services/stores/secure_store.h"
#include "services/stores/session_keys.h"
#include "utils/clock.h"

#include <QNetworkReply>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>
#include <qcorotask.h>

#include <algorithm>

BenchService::BenchService()
    : m_dir(std::make_unique<QTemporaryDir>())
{
    HiveBootstrap::setDocumentsFolderForTesting(m_dir->filePath(QStringLiteral("Documents")));
    PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
    auto store = std::make_unique<MemorySecureStore>();
    QCoro::waitFor(store->write(SessionKeys::accessToken, QStringLiteral("bench-token")));
    QCoro::waitFor(store->write(SessionKeys::refreshToken, QStringLiteral("bench-refresh")));
    QCoro::waitFor(store->write(SessionKeys::tokenExpiresAt,
                                QString::number(Clock::nowMillis() + 24LL * 3600 * 1000)));
    SecureStore::setInstance(std::move(store));

    m_thread.setObjectName(QStringLiteral("bench-service"));
    m_thread.start();
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    script([this](FakeService&) {});
    const QString base = m_baseUrl;
    EnvConfig::setHostOverridesForTesting({base, base, base, base});
    DioClient::resetForTesting();
    QCoro::waitFor(DioClient::init());
}

BenchService::~BenchService()
{
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            delete m_fake;
            m_fake = nullptr;
            delete m_context;
        },
        Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    DioClient::resetForTesting();
    EnvConfig::setHostOverridesForTesting({});
    HiveBootstrap::setDocumentsFolderForTesting(QString());
}

void BenchService::script(const std::function<void(FakeService&)>& script)
{
    QMetaObject::invokeMethod(
        m_context,
        [this, &script] {
            if (!m_fake) {
                m_fake = new FakeService;
                m_listening = m_fake->listen();
                m_baseUrl = m_fake->baseUrl();
                m_fake->on("GET", QStringLiteral("/auth/me"),
                           FakeService::Reply::json(nlohmann::ordered_json{{"userId", "u-1"}}));
            }
            script(*m_fake);
        },
        Qt::BlockingQueuedConnection);
}

bool benchReadWhole(const QList<QNetworkReply*>& replies, BenchWait wait)
{
    bool whole = wait(
        [&replies] {
            return std::all_of(replies.begin(), replies.end(),
                               [](const QNetworkReply* reply) { return reply->isFinished(); });
        },
        10000);
    for (QNetworkReply* reply : replies) {
        whole = whole && reply->error() == QNetworkReply::NoError && !reply->readAll().isEmpty();
        reply->deleteLater();
    }
    return whole;
}
