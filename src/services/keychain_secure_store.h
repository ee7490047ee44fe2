#pragma once

#include "services/secure_store.h"

#include <QStringList>

#include <memory>

// The operating system's credential service through QtKeychain (Secret Service or KWallet on
// Linux, Credential Manager on Windows), all entries under one service name.
//
// When the first answer of the credential service says it cannot be reached, one console line
// is printed and the entries live in memory for the rest of the run; nothing is ever written to
// a plaintext file. Once the service has answered, its later failures are thrown as
// SecureStoreError.
//
// The credential service cannot list a service's entries, so removeAll deletes the known keys
// of the session plus every key this store has written, whose names (never values) are kept in
// the preference "secure_store.keys".
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString serviceName = defaultServiceName());
    ~KeychainSecureStore() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;
    QCoro::Task<void> removeAll() override;

    // "keld-" + the brand word.
    [[nodiscard]] static QString defaultServiceName();
    // The keys of the session that removeAll always deletes.
    [[nodiscard]] static QStringList knownKeys();
    [[nodiscard]] static QString trackedKeysPreference();

    [[nodiscard]] QString serviceName() const;
    // True once the credential service was found unreachable in this run.
    [[nodiscard]] bool isUsingMemoryFallback() const;

private:
    struct State;
    // Shared with running operations, so that they may finish after the store is gone.
    std::shared_ptr<State> m_state;
};
