#pragma once

// Shared set-up of the shared HTTP client's tests: a fake service behind all four hosts, an
// in-memory secure store, temporary preferences and log folder, a scripted clock, recording
// interface handlers and a recording sign-out.

#include "support/await_task.h"
#include "support/fake_service.h"
#include "support/test_clock.h"

#include "config/env_config.h"
#include "models/session_context.h"
#include "services/app_wide/ui_bridge.h"
#include "services/net/dio_client.h"
#include "services/net/dio_exception.h"
#include "services/stores/file_logger.h"
#include "services/stores/hive_bootstrap.h"
#include "services/stores/memory_secure_store.h"
#include "services/stores/preferences_store.h"
#include "services/stores/secure_store.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <qcorotimer.h>

#include <memory>
#include <optional>

namespace DioTestSupport {

inline QStringList& consoleLines()
{
    static QStringList lines;
    return lines;
}

inline QtMessageHandler& previousHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void captureConsole(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    consoleLines().append(text);
    if (previousHandler()) {
        previousHandler()(type, context, text);
    }
}

struct ToastSeen {
    QString title;
    QString message;
    ToastVariant variant;
    std::chrono::milliseconds duration;
    QList<ToastAction> actions;

    // "warning: Resource not found." — what the tables compare.
    [[nodiscard]] QString brief() const
    {
        return toastVariantName(variant) + QStringLiteral(": ") + title;
    }
};

// The outcome of a request started without waiting for it.
struct Pending {
    std::optional<HttpResponse> response;
    std::optional<DioException> error;
    bool done = false;
};

inline QCoro::Task<void> runInto(HttpRequest request, std::shared_ptr<Pending> out)
{
    try {
        out->response = co_await DioClient::instance().request(std::move(request));
    } catch (const DioException& e) {
        out->error.emplace(e);
    }
    out->done = true;
}

inline std::shared_ptr<Pending> start(HttpRequest request)
{
    auto out = std::make_shared<Pending>();
    runInto(std::move(request), out);
    return out;
}

class Fixture {
public:
    // Call from init(); QVERIFY-style failures surface through ok().
    void setUp()
    {
        m_toasts.clear();
        m_navigations.clear();
        m_dialogs.clear();
        m_opened.clear();
        m_signOuts.clear();
        m_dialogAnswer.reset();
        m_signOutDelay = std::chrono::milliseconds(0);
        m_signOutFails = false;
        m_session.reset();
        consoleLines().clear();
        previousHandler() = qInstallMessageHandler(captureConsole);
        m_dir = std::make_unique<QTemporaryDir>();
        HiveBootstrap::setDocumentsFolderForTesting(m_dir->filePath(QStringLiteral("Documents")));
        PreferencesStore::instance().reloadFrom(m_dir->filePath(QStringLiteral("prefs.json")));
        auto store = std::make_unique<MemorySecureStore>();
        m_store = store.get();
        SecureStore::setInstance(std::move(store));
        m_clock = std::make_unique<TestClock>();

        m_fake = std::make_unique<FakeService>();
        m_listening = m_fake->listen();
        const QString base = m_fake->baseUrl();
        EnvConfig::setHostOverridesForTesting({base, base, base, base});
        // The session service may refresh its context after a token refresh.
        m_fake->on("GET", QStringLiteral("/auth/me"),
                   FakeService::Reply::json(nlohmann::ordered_json{{"userId", "u-1"}}));

        DioClient::resetForTesting();
        DioClient::setSessionSeamsForTesting(
            {[this](QString reason) -> QCoro::Task<void> {
                 m_signOuts.append(reason);
                 if (m_signOutDelay.count() > 0) {
                     QTimer timer;
                     timer.setSingleShot(true);
                     timer.start(m_signOutDelay);
                     co_await timer;
                 }
                 if (m_signOutFails) {
                     throw std::runtime_error("sign-out failed");
                 }
             },
             [this] { return std::optional<SessionContext>(m_session); }});

        UiBridge::instance().install({
            [] { return true; },
            [this](const UiBridge::Toast& toast) {
                m_toasts.append(
                    {toast.title, toast.message, toast.variant, toast.duration, toast.actions});
            },
            [this](QString location) -> QCoro::Task<void> {
                m_navigations.append(location);
                co_return;
            },
            [this](UiBridge::ChoiceDialog dialog) -> QCoro::Task<std::optional<int>> {
                m_dialogs.append(dialog);
                co_return std::optional<int>(m_dialogAnswer);
            },
            [this](const QUrl& url) {
                m_opened.append(url);
                return true;
            },
        });
        TestAwait::awaitTask(DioClient::init());
    }

    void tearDown()
    {
        UiBridge::instance().uninstall();
        DioClient::resetForTesting();
        EnvConfig::setHostOverridesForTesting({});
        m_fake.reset();
        m_clock.reset();
        qInstallMessageHandler(previousHandler());
        previousHandler() = nullptr;
        HiveBootstrap::setDocumentsFolderForTesting(QString());
        // A preference still waiting to be written goes into the folder before it is removed.
        PreferencesStore::instance().flush();
        m_dir.reset();
    }

    [[nodiscard]] bool ok() const { return m_dir && m_dir->isValid() && m_listening; }

    // The diagnostic file and the console lines of the test so far.
    [[nodiscard]] QString logText() const
    {
        QFile file(FileLogger::getLogFilePath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    [[nodiscard]] QString consoleText() const { return consoleLines().join(QLatin1Char('\n')); }

    void storeTokens(const QString& access, const QString& refresh, qint64 expiresInMillis)
    {
        TestAwait::awaitTask(m_store->write(QStringLiteral("access_token"), access));
        TestAwait::awaitTask(m_store->write(QStringLiteral("refresh_token"), refresh));
        TestAwait::awaitTask(
            m_store->write(QStringLiteral("token_expires_at"),
                           QString::number(m_clock->nowMicros() / 1000 + expiresInMillis)));
    }
    [[nodiscard]] std::optional<QString> stored(const QString& key)
    {
        return TestAwait::awaitTask(m_store->read(key));
    }
    [[nodiscard]] qint64 nowMillis() const { return m_clock->nowMicros() / 1000; }

    [[nodiscard]] QStringList toastBriefs() const
    {
        QStringList out;
        for (const auto& toast : m_toasts) {
            out.append(toast.brief());
        }
        return out;
    }

    FakeService& fake() { return *m_fake; }
    MemorySecureStore& store() { return *m_store; }
    TestClock& clock() { return *m_clock; }

    QList<ToastSeen> m_toasts;
    QStringList m_navigations;
    QList<UiBridge::ChoiceDialog> m_dialogs;
    QList<QUrl> m_opened;
    QStringList m_signOuts;
    std::optional<int> m_dialogAnswer;
    std::chrono::milliseconds m_signOutDelay{0};
    bool m_signOutFails = false;
    std::optional<SessionContext> m_session;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeService> m_fake;
    std::unique_ptr<TestClock> m_clock;
    MemorySecureStore* m_store = nullptr;
    bool m_listening = false;
};

} // namespace DioTestSupport
