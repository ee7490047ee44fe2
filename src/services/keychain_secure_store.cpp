#include "services/keychain_secure_store.h"

#include "config/brand_config.h"
#include "services/preferences_store.h"
#include "services/session_keys.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QHash>

#include <qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace {

enum class Backend { unknown, keychain, memory };

struct JobOutcome {
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
};

// Starts the job and waits for its end. The job must not delete itself: the queued resumption
// would be dropped together with it.
QCoro::Task<JobOutcome> runJob(QKeychain::Job* job) {
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await finished;
    co_return JobOutcome{job->error(), job->errorString()};
}

bool isUnreachable(QKeychain::Error error) {
    return error == QKeychain::NoBackendAvailable || error == QKeychain::OtherError;
}

QString quoted(const QString& key) {
    return QLatin1Char('"') + key + QLatin1Char('"');
}

} // namespace

struct KeychainSecureStore::State {
    QString service;
    Backend backend = Backend::unknown;
    QHash<QString, QString> memory;

    // True when the failure means "no credential service" at the first answer; switches to the
    // in-memory entries then.
    bool fallBackOn(const JobOutcome& outcome) {
        if (backend == Backend::memory) {
            return true;
        }
        if (backend != Backend::unknown || !isUnreachable(outcome.error)) {
            return false;
        }
        backend = Backend::memory;
        consolePrint(lcStore(), QStringLiteral("[SecureStore] no credential service reachable (") +
                                    outcome.errorString +
                                    QStringLiteral("); secrets are kept in memory for this run"));
        return true;
    }

    void answered() {
        if (backend == Backend::unknown) {
            backend = Backend::keychain;
        }
    }
};

namespace {

QStringList trackedKeys() {
    return PreferencesStore::instance()
        .getStringList(KeychainSecureStore::trackedKeysPreference())
        .value_or(QStringList{});
}

void setTrackedKeys(const QStringList& keys) {
    auto& prefs = PreferencesStore::instance();
    if (keys.isEmpty()) {
        prefs.remove(KeychainSecureStore::trackedKeysPreference());
    } else {
        prefs.setStringList(KeychainSecureStore::trackedKeysPreference(), keys);
    }
}

// The known keys are always deleted, so only other names are listed.
void track(const QString& key) {
    if (KeychainSecureStore::knownKeys().contains(key)) {
        return;
    }
    auto keys = trackedKeys();
    if (!keys.contains(key)) {
        keys.append(key);
        setTrackedKeys(keys);
    }
}

void untrack(const QString& key) {
    auto keys = trackedKeys();
    if (keys.removeAll(key) > 0) {
        setTrackedKeys(keys);
    }
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString serviceName)
    : m_state(std::make_shared<State>()) {
    m_state->service = std::move(serviceName);
}

KeychainSecureStore::~KeychainSecureStore() = default;

QString KeychainSecureStore::defaultServiceName() {
    return QStringLiteral("keld-") + BrandConfig::brand();
}

QStringList KeychainSecureStore::knownKeys() {
    return {SessionKeys::accessToken, SessionKeys::refreshToken,
            SessionKeys::tokenExpiresAt, SessionKeys::userId};
}

QString KeychainSecureStore::trackedKeysPreference() {
    return QStringLiteral("secure_store.keys");
}

QString KeychainSecureStore::serviceName() const {
    return m_state->service;
}

bool KeychainSecureStore::isUsingMemoryFallback() const {
    return m_state->backend == Backend::memory;
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
    auto state = m_state;
    if (state->backend != Backend::memory) {
        QKeychain::ReadPasswordJob job(state->service);
        job.setKey(key);
        const auto outcome = co_await runJob(&job);
        if (outcome.error == QKeychain::NoError) {
            state->answered();
            co_return job.textData();
        }
        if (outcome.error == QKeychain::EntryNotFound) {
            state->answered();
            co_return std::nullopt;
        }
        if (!state->fallBackOn(outcome)) {
            throw SecureStoreError(QStringLiteral("could not read ") + quoted(key) +
                                   QStringLiteral(": ") + outcome.errorString);
        }
    }
    const auto it = state->memory.constFind(key);
    if (it == state->memory.constEnd()) {
        co_return std::nullopt;
    }
    co_return QString(*it);
}

QCoro::Task<void> KeychainSecureStore::write(QString key, QString value) {
    auto state = m_state;
    if (state->backend != Backend::memory) {
        QKeychain::WritePasswordJob job(state->service);
        job.setKey(key);
        job.setTextData(value);
        const auto outcome = co_await runJob(&job);
        if (outcome.error == QKeychain::NoError) {
            state->answered();
            track(key);
            co_return;
        }
        if (!state->fallBackOn(outcome)) {
            throw SecureStoreError(QStringLiteral("could not write ") + quoted(key) +
                                   QStringLiteral(": ") + outcome.errorString);
        }
    }
    state->memory.insert(key, value);
}

QCoro::Task<void> KeychainSecureStore::remove(QString key) {
    auto state = m_state;
    if (state->backend != Backend::memory) {
        QKeychain::DeletePasswordJob job(state->service);
        job.setKey(key);
        const auto outcome = co_await runJob(&job);
        if (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound) {
            state->answered();
            untrack(key);
            co_return;
        }
        if (!state->fallBackOn(outcome)) {
            throw SecureStoreError(QStringLiteral("could not remove ") + quoted(key) +
                                   QStringLiteral(": ") + outcome.errorString);
        }
    }
    state->memory.remove(key);
}

QCoro::Task<void> KeychainSecureStore::removeAll() {
    auto state = m_state;
    if (state->backend != Backend::memory) {
        auto keys = knownKeys();
        for (const auto& key : trackedKeys()) {
            if (!keys.contains(key)) {
                keys.append(key);
            }
        }
        // A key that could not be deleted stays listed for the next attempt.
        QStringList failed;
        QString firstError;
        for (const auto& key : keys) {
            QKeychain::DeletePasswordJob job(state->service);
            job.setKey(key);
            const auto outcome = co_await runJob(&job);
            if (outcome.error == QKeychain::NoError || outcome.error == QKeychain::EntryNotFound) {
                state->answered();
                // One name at a time: a write running meanwhile keeps its name listed.
                untrack(key);
                continue;
            }
            if (state->fallBackOn(outcome)) {
                break;
            }
            failed.append(key);
            if (firstError.isEmpty()) {
                firstError = outcome.errorString;
            }
        }
        if (!failed.isEmpty()) {
            throw SecureStoreError(QStringLiteral("could not remove ") +
                                   failed.join(QStringLiteral(", ")) + QStringLiteral(": ") +
                                   firstError);
        }
    }
    state->memory.clear();
}
