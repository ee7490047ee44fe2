#include "services/stores/keychain_secure_store.h"

#include "utils/clock.h"

#include "config/brand_config.h"
#include "services/app_wide/ui_bridge.h"
#include "services/stores/preferences_store.h"
#include "services/stores/session_keys.h"
#include "utils/clock.h"
#include "utils/console.h"
#include "utils/log_categories.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QHash>
#include <QScopeGuard>

#include <qcorodbuspendingcall.h>
#include <qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <array>
#include <chrono>
#include <mutex>
#include <thread>

#if defined(Q_OS_LINUX)
#include <dlfcn.h>
#endif

namespace {

struct JobOutcome {
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
};

QCoro::Task<bool> sessionBusHasNoCredentialService()
{
#if defined(Q_OS_LINUX)
    return KeychainSecureStore::hasNoCredentialService(QDBusConnection::sessionBus());
#else
    return []() -> QCoro::Task<bool> { co_return false; }();
#endif
}

// Starts the job and waits for its end. The job must not delete itself: the queued resumption
// would be dropped together with it. Where the session bus has no credential service the job is
// not started: its outcome is the one QtKeychain gives after finding none, without QtKeychain's
// own search (a watcher on the service's name, set up and torn down by blocking calls to the
// bus, in every job).
QCoro::Task<JobOutcome> runJob(QKeychain::Job* job)
{
    if (co_await sessionBusHasNoCredentialService()) {
        co_return JobOutcome{QKeychain::NoBackendAvailable,
                             QStringLiteral("no credential service on the session bus")};
    }
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await finished;
    co_return JobOutcome{job->error(), job->errorString()};
}

bool isUnreachable(QKeychain::Error error)
{
    return error == QKeychain::NoBackendAvailable || error == QKeychain::OtherError;
}

QString quoted(const QString& key)
{
    return QLatin1Char('"') + key + QLatin1Char('"');
}

SecureStoreError jobFailure(const char* verb, const QString& key, const JobOutcome& outcome)
{
    return SecureStoreError(QString::fromLatin1(verb) + QLatin1Char(' ') + quoted(key) +
                                QStringLiteral(": ") + outcome.errorString,
                            isUnreachable(outcome.error));
}

// The credential service itself, one job per call; knows nothing of pending changes. Its
// failures are answers (a desktop without a credential service fails every call), so the try
// calls return them; the others throw them.
class KeychainCredentials final : public SecureStore {
public:
    explicit KeychainCredentials(QString service)
        : m_service(std::move(service))
    {
    }

    QCoro::Task<ReadResult> tryRead(QString key) override
    {
        const QString service = m_service;
        QKeychain::ReadPasswordJob job(service);
        job.setKey(key);
        const auto outcome = co_await runJob(&job);
        if (outcome.error == QKeychain::NoError) {
            co_return ReadResult{job.textData(), std::nullopt};
        }
        if (outcome.error == QKeychain::EntryNotFound) {
            co_return ReadResult{};
        }
        co_return ReadResult{std::nullopt, jobFailure("could not read", key, outcome)};
    }

    QCoro::Task<std::optional<SecureStoreError>> tryWrite(QString key, QString value) override
    {
        const QString service = m_service;
        QKeychain::WritePasswordJob job(service);
        job.setKey(key);
        job.setTextData(value);
        const auto outcome = co_await runJob(&job);
        if (outcome.error != QKeychain::NoError) {
            co_return jobFailure("could not write", key, outcome);
        }
        co_return std::nullopt;
    }

    QCoro::Task<std::optional<SecureStoreError>> tryRemove(QString key) override
    {
        const QString service = m_service;
        QKeychain::DeletePasswordJob job(service);
        job.setKey(key);
        const auto outcome = co_await runJob(&job);
        if (outcome.error != QKeychain::NoError && outcome.error != QKeychain::EntryNotFound) {
            co_return jobFailure("could not remove", key, outcome);
        }
        co_return std::nullopt;
    }

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        auto result = co_await tryRead(std::move(key));
        if (result.error) {
            throw *result.error;
        }
        co_return result.value;
    }

    QCoro::Task<void> write(QString key, QString value) override
    {
        const auto error = co_await tryWrite(std::move(key), std::move(value));
        if (error) {
            throw *error;
        }
    }

    QCoro::Task<void> remove(QString key) override
    {
        const auto error = co_await tryRemove(std::move(key));
        if (error) {
            throw *error;
        }
    }

    // Never used: the owning store removes key by key.
    QCoro::Task<void> removeAll() override
    {
        throw SecureStoreError(QStringLiteral("the credential service cannot list its entries"));
        co_return;
    }

private:
    QString m_service;
};

QStringList trackedKeys()
{
    return PreferencesStore::instance()
        .getStringList(KeychainSecureStore::trackedKeysPreference())
        .value_or(QStringList{});
}

void setKeychainKeyList(const QString& preference, const QStringList& keys)
{
    auto& prefs = PreferencesStore::instance();
    if (keys.isEmpty()) {
        prefs.remove(preference);
    } else {
        prefs.setStringList(preference, keys);
    }
}

// The known keys are always deleted, so only other names are listed.
void track(const QString& key)
{
    if (KeychainSecureStore::knownKeys().contains(key)) {
        return;
    }
    auto keys = trackedKeys();
    if (!keys.contains(key)) {
        keys.append(key);
        setKeychainKeyList(KeychainSecureStore::trackedKeysPreference(), keys);
    }
}

void untrack(const QString& key)
{
    auto keys = trackedKeys();
    if (keys.removeAll(key) > 0) {
        setKeychainKeyList(KeychainSecureStore::trackedKeysPreference(), keys);
    }
}

QStringList keychainPendingRemovals()
{
    return PreferencesStore::instance()
        .getStringList(KeychainSecureStore::pendingRemovalPreference())
        .value_or(QStringList{});
}

// Lists the keys to be removed, in one write of the preferences for all of them. Only names that
// may be in the credential service are listed: a key never written there leaves no name behind.
void addPendingRemovals(const QStringList& removed)
{
    const QStringList known = KeychainSecureStore::knownKeys();
    const QStringList tracked = trackedKeys();
    auto keys = keychainPendingRemovals();
    bool added = false;
    for (const QString& key : removed) {
        if ((known.contains(key) || tracked.contains(key)) && !keys.contains(key)) {
            keys.append(key);
            added = true;
        }
    }
    if (added) {
        setKeychainKeyList(KeychainSecureStore::pendingRemovalPreference(), keys);
    }
}

void addPendingRemoval(const QString& key)
{
    addPendingRemovals({key});
}

void dropPendingRemoval(const QString& key)
{
    auto keys = keychainPendingRemovals();
    if (keys.removeAll(key) > 0) {
        setKeychainKeyList(KeychainSecureStore::pendingRemovalPreference(), keys);
    }
}

void showKeychainNotice(const QString& title, const QString& message)
{
    UiBridge::instance().showToast(
        UiBridge::Toast{title, message, ToastVariant::warning, std::chrono::seconds(8)});
}

} // namespace

struct KeychainSecureStore::State {
    QString service;
    std::unique_ptr<SecureStore> credentials;
    // The credential service answered at least once in this run.
    bool answered = false;
    // Its first answer said it cannot be reached; reads are answered from memory.
    bool unreachable = false;
    bool flushing = false;
    bool unsavedNoticeShown = false;
    bool unavailableNoticeShown = false;
    // Values the credential service has not taken yet.
    QHash<QString, QString> pending;
    // After a hand-over failed, none is tried again before this time (Clock, milliseconds):
    // a locked keyring asks the user to unlock it at every attempt.
    qint64 heldBackUntilMillis = 0;

    void failed(const SecureStoreError& error)
    {
        if (answered || unreachable || !error.isUnreachable()) {
            return;
        }
        unreachable = true;
        consolePrint(lcStore(), QStringLiteral("[SecureStore] no credential service reachable (") +
                                    error.message() +
                                    QStringLiteral("); secrets are kept in memory for this run"));
    }

    void succeeded()
    {
        answered = true;
        unreachable = false;
    }

    // A notice only counts as given once a root window could show it.
    void notice(bool& shown, const QString& title, const QString& message)
    {
        if (shown || !UiBridge::instance().isRootMounted()) {
            return;
        }
        shown = true;
        showKeychainNotice(title, message);
    }

    void noticeUnsaved()
    {
        notice(unsavedNoticeShown, unsavedNoticeTitle(),
               QStringLiteral("Your sign-in can't be saved on this computer, so you'll need to "
                              "sign in again next time."));
    }

    void noticeUnavailable()
    {
        notice(unavailableNoticeShown, unavailableNoticeTitle(),
               QStringLiteral("This computer's password store isn't answering. Your sign-in "
                              "details will be removed from it as soon as it answers again."));
    }
};

void KeychainSecureStore::prepareCredentialService()
{
#if defined(Q_OS_LINUX)
    static std::once_flag started;
    std::call_once(started, [] {
        // Plain loader and GLib calls only: the thread may still run while the process ends,
        // so it touches no static object of Qt or of this program.
        std::thread([] {
            // The client library of the Secret Service that QtKeychain loads on its first job.
            // It stays loaded for the run, as it would after that job.
            void* library = dlopen("libsecret-1.so.0", RTLD_LAZY | RTLD_LOCAL);
            if (library == nullptr) {
                return;
            }
            // GLib's shared connection to the session bus (G_BUS_TYPE_SESSION), which the
            // library's service proxy takes. Its reference is kept, so the connection stays
            // open for the run; without a session bus this fails and changes nothing.
            using BusGet = void* (*)(int busType, void* cancellable, void** error);
            if (auto* get = reinterpret_cast<BusGet>(dlsym(library, "g_bus_get_sync"))) {
                get(2, nullptr, nullptr);
            }
        }).detach();
    });
#endif
}

namespace {

// The names through which the credential service's clients reach one: the Secret Service's
// (libsecret), GNOME Keyring's own and those of KWallet's daemons.
constexpr std::array kCredentialServiceNames{"org.freedesktop.secrets", "org.gnome.keyring",
                                             "org.kde.kwalletd6", "org.kde.kwalletd5",
                                             "org.kde.kwalletd"};
constexpr qint64 kBusListingLifetimeMillis = 2000;

// The bus's listings of owned and of activatable names, asked for together; the calls are held
// while they are under way, the answer once it came.
struct BusListing {
    QString busName;
    qint64 askedAtMillis = 0;
    std::optional<QDBusPendingCall> owned;
    std::optional<QDBusPendingCall> activatable;
    std::optional<bool> noService;
};

std::optional<BusListing>& lastBusListing()
{
    static std::optional<BusListing> listing;
    return listing;
}

QDBusPendingCall askBus(const QDBusConnection& bus, const QString& method)
{
    return bus.asyncCall(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), method));
}

bool noCredentialServiceListed(const QDBusPendingCall& owned, const QDBusPendingCall& activatable)
{
    const QDBusPendingReply<QStringList> ownedNames(owned);
    const QDBusPendingReply<QStringList> activatableNames(activatable);
    if (ownedNames.isError() || activatableNames.isError()) {
        return false;
    }
    for (const char* name : kCredentialServiceNames) {
        const QString service = QLatin1String(name);
        if (ownedNames.value().contains(service) || activatableNames.value().contains(service)) {
            return false;
        }
    }
    return true;
}

} // namespace

QCoro::Task<bool> KeychainSecureStore::hasNoCredentialService(QDBusConnection bus)
{
    if (!bus.isConnected()) {
        co_return true;
    }
    const QString busName = bus.name();
    const qint64 now = Clock::nowMillis();
    auto& listing = lastBusListing();
    if (!listing || listing->busName != busName || now < listing->askedAtMillis ||
        now - listing->askedAtMillis >= kBusListingLifetimeMillis) {
        listing = BusListing{busName, now, askBus(bus, QStringLiteral("ListNames")),
                             askBus(bus, QStringLiteral("ListActivatableNames")), std::nullopt};
    }
    if (listing->noService) {
        co_return *listing->noService;
    }
    // Copies: the bus may be asked anew while these are awaited.
    QDBusPendingCall owned = *listing->owned;
    QDBusPendingCall activatable = *listing->activatable;
    const qint64 askedAt = listing->askedAtMillis;
    co_await owned;
    co_await activatable;
    const bool noService = noCredentialServiceListed(owned, activatable);
    if (auto& answered = lastBusListing(); answered && answered->busName == busName &&
                                           answered->askedAtMillis == askedAt &&
                                           !answered->noService) {
        answered->noService = noService;
        answered->owned.reset();
        answered->activatable.reset();
    }
    co_return noService;
}

KeychainSecureStore::KeychainSecureStore(QString serviceName)
    : m_state(std::make_shared<State>())
{
    m_state->service = std::move(serviceName);
    m_state->credentials = std::make_unique<KeychainCredentials>(m_state->service);
}

KeychainSecureStore::KeychainSecureStore(QString serviceName,
                                         std::unique_ptr<SecureStore> credentials)
    : m_state(std::make_shared<State>())
{
    m_state->service = std::move(serviceName);
    m_state->credentials = std::move(credentials);
}

KeychainSecureStore::~KeychainSecureStore() = default;

QString KeychainSecureStore::defaultServiceName()
{
    return QStringLiteral("keld-") + BrandConfig::brand();
}

QStringList KeychainSecureStore::knownKeys()
{
    return {SessionKeys::accessToken, SessionKeys::refreshToken, SessionKeys::tokenExpiresAt,
            SessionKeys::userId};
}

QString KeychainSecureStore::trackedKeysPreference()
{
    return QStringLiteral("secure_store.keys");
}

QString KeychainSecureStore::pendingRemovalPreference()
{
    return QStringLiteral("secure_store.pending_removal");
}

QString KeychainSecureStore::unsavedNoticeTitle()
{
    return QStringLiteral("Sign-in not saved");
}

QString KeychainSecureStore::unavailableNoticeTitle()
{
    return QStringLiteral("Password store unavailable");
}

std::chrono::milliseconds KeychainSecureStore::retryInterval()
{
    return std::chrono::minutes(1);
}

QString KeychainSecureStore::serviceName() const
{
    return m_state->service;
}

bool KeychainSecureStore::isUsingMemoryFallback() const
{
    return m_state->unreachable;
}

bool KeychainSecureStore::hasPendingChanges() const
{
    return !m_state->pending.isEmpty() || !keychainPendingRemovals().isEmpty();
}

// What the service still holds under the names of pending values is older than the run's
// values (another account's, say): it must not come back at the next start.
void KeychainSecureStore::keepOutdatedOut(const State& state)
{
    addPendingRemovals(state.pending.keys());
}

QCoro::Task<bool> KeychainSecureStore::flushPending(std::shared_ptr<State> state)
{
    if (state->flushing) {
        co_return true;
    }
    if (state->pending.isEmpty() && keychainPendingRemovals().isEmpty()) {
        co_return true;
    }
    if (Clock::nowMillis() < state->heldBackUntilMillis) {
        keepOutdatedOut(*state);
        co_return false;
    }
    state->flushing = true;
    const auto done = qScopeGuard([&state] { state->flushing = false; });
    const auto holdBack = [&state] {
        state->heldBackUntilMillis = Clock::nowMillis() + retryInterval().count();
    };
    while (true) {
        if (const auto removals = keychainPendingRemovals(); !removals.isEmpty()) {
            const QString key = removals.first();
            const auto error = co_await state->credentials->tryRemove(key);
            if (error) {
                state->failed(*error);
                keepOutdatedOut(*state);
                holdBack();
                co_return false;
            }
            state->succeeded();
            dropPendingRemoval(key);
            untrack(key);
            continue;
        }
        if (state->pending.isEmpty()) {
            state->heldBackUntilMillis = 0;
            co_return true;
        }
        const auto first = state->pending.constBegin();
        const QString key = first.key();
        const QString value = first.value();
        const auto error = co_await state->credentials->tryWrite(key, value);
        if (error) {
            state->failed(*error);
            keepOutdatedOut(*state);
            holdBack();
            co_return false;
        }
        state->succeeded();
        track(key);
        // A write or a removal of the key meanwhile is handed over by a later turn.
        const auto it = state->pending.constFind(key);
        if (it != state->pending.constEnd() && *it == value) {
            state->pending.remove(key);
            dropPendingRemoval(key);
        }
    }
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    auto state = m_state;
    if (!state->unreachable) {
        co_await flushPending(state);
    }
    if (const auto it = state->pending.constFind(key); it != state->pending.constEnd()) {
        co_return QString(*it);
    }
    if (state->unreachable || keychainPendingRemovals().contains(key)) {
        co_return std::nullopt;
    }
    auto result = co_await state->credentials->tryRead(key);
    if (result.error) {
        state->failed(*result.error);
        if (!state->unreachable) {
            throw *result.error;
        }
        co_return std::nullopt;
    }
    state->succeeded();
    co_return result.value;
}

QCoro::Task<void> KeychainSecureStore::write(QString key, QString value)
{
    auto state = m_state;
    state->pending.insert(key, std::move(value));
    if (!co_await flushPending(state)) {
        state->noticeUnsaved();
    }
}

QCoro::Task<void> KeychainSecureStore::remove(QString key)
{
    auto state = m_state;
    state->pending.remove(key);
    addPendingRemoval(key);
    if (!co_await flushPending(state)) {
        state->noticeUnavailable();
    }
}

QCoro::Task<void> KeychainSecureStore::removeAll()
{
    auto state = m_state;
    state->pending.clear();
    auto keys = knownKeys();
    for (const auto& key : trackedKeys()) {
        if (!keys.contains(key)) {
            keys.append(key);
        }
    }
    addPendingRemovals(keys);
    if (!co_await flushPending(state)) {
        state->noticeUnavailable();
    }
}

// The process-wide store lives beside its default backend, so that the interface knows no backend.
namespace {

std::unique_ptr<SecureStore>& installedSecureStore()
{
    static std::unique_ptr<SecureStore> store;
    return store;
}

} // namespace

SecureStore& SecureStore::instance()
{
    auto& store = installedSecureStore();
    if (!store) {
        store = std::make_unique<KeychainSecureStore>();
    }
    return *store;
}

void SecureStore::setInstance(std::unique_ptr<SecureStore> store)
{
    installedSecureStore() = std::move(store);
}
