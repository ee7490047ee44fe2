#pragma once

#include "services/stores/secure_store.h"

#include <QStringList>

#include <chrono>
#include <memory>

class QDBusConnection;

// The operating system's credential service through QtKeychain (Secret Service or KWallet on
// Linux, Credential Manager on Windows), all entries under one service name.
//
// Every value written is held for the rest of the run, whatever the credential service does
// with it: a refused write (a locked collection) never undoes a sign-in. A value or a removal
// the service did not take stays pending and is handed to it again at the next chance: before
// every later operation, though not before retryInterval() has passed since a hand-over failed
// (a locked keyring asks the user to unlock it at every attempt), and reads return the pending
// state (a pending removal reads as nothing, so an entry that should be gone never comes back).
// Pending values live in memory only, never in a plaintext file; the names of pending removals
// (never values) are kept in the preference "secure_store.pending_removal", so a removal that
// failed in one run is made before the first read of the next. The user hears once per run, through
// UiBridge, that a sign-in cannot be saved or that the credential store is unavailable.
//
// When the first answer of the credential service says it cannot be reached, one console line
// is printed and reads are answered from memory for the rest of the run; writes and removals
// still try the service. Reads fail with SecureStoreError when the service answered before and
// then fails; writes and removals never fail.
//
// The credential service cannot list a service's entries, so removeAll deletes the known keys
// of the session plus every key this store has written, whose names (never values) are kept in
// the preference "secure_store.keys".
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString serviceName = defaultServiceName());
    // `credentials` stands for the credential service (tests pass a double); its failures
    // tell an unreachable service by SecureStoreError::isUnreachable().
    KeychainSecureStore(QString serviceName, std::unique_ptr<SecureStore> credentials);
    ~KeychainSecureStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;
    QCoro::Task<void> removeAll() override;

    // Starts, on a thread of its own, what the credential service's first job would otherwise
    // wait for: on Linux, loading the Secret Service client library and connecting it to the
    // session bus. Reads and writes nothing, so every read still happens at its place in the
    // start-up order, only without that wait. Returns at once; later calls do nothing, and so
    // does a platform or a desktop without that library.
    static void prepareCredentialService();

    // Whether `bus` neither has nor can start a credential service: no name through which the
    // credential service's client (the Secret Service, GNOME Keyring or KWallet) reaches one is
    // owned there or can be started on demand. Also true when `bus` is not connected, where no
    // such client can reach a service. False when the bus cannot say. The bus's two listings
    // are asked for together and without blocking; an answer is reused for the calls of the
    // next two seconds (Clock).
    static QCoro::Task<bool> hasNoCredentialService(QDBusConnection bus);

    // "keld-" + the brand word.
    [[nodiscard]] static QString defaultServiceName();
    // The keys of the session that removeAll always deletes.
    [[nodiscard]] static QStringList knownKeys();
    [[nodiscard]] static QString trackedKeysPreference();
    [[nodiscard]] static QString pendingRemovalPreference();
    // How long pending changes wait after the credential service turned one down.
    [[nodiscard]] static std::chrono::milliseconds retryInterval();
    // The toast shown once per run when a value could not be saved, and the one shown when a
    // removal could not be made.
    [[nodiscard]] static QString unsavedNoticeTitle();
    [[nodiscard]] static QString unavailableNoticeTitle();

    [[nodiscard]] QString serviceName() const;
    // True once the credential service was found unreachable in this run.
    [[nodiscard]] bool isUsingMemoryFallback() const;
    // True while a value or a removal waits for the credential service.
    [[nodiscard]] bool hasPendingChanges() const;

private:
    struct State;
    // Hands the pending removals, then the pending values, to the credential service: removals
    // first, so that a value written after a removal survives it. True when nothing is pending
    // any more (or another hand-over is running and takes what was just queued). Never fails.
    static QCoro::Task<bool> flushPending(std::shared_ptr<State> state);
    static void keepOutdatedOut(const State& state);

    // Shared with running operations, so that they may finish after the store is gone.
    std::shared_ptr<State> m_state;
};
