#pragma once

#include <QString>

#include <qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

// A failure of the credential store. The message never carries a stored value.
class SecureStoreError final : public std::exception {
public:
    // `unreachable`: no credential service answered at all (none installed, no session bus),
    // as opposed to a service that answered and refused (a locked collection, a denied access).
    explicit SecureStoreError(QString message, bool unreachable = false);

    [[nodiscard]] const char* what() const noexcept override;
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] bool isUnreachable() const { return m_unreachable; }

private:
    QString m_message;
    QByteArray m_what;
    bool m_unreachable = false;
};

// Secrets of the session (tokens, the user id), kept by the operating system's credential
// service. Every operation is asynchronous and fails with SecureStoreError. No backend ever
// falls back to a plaintext file.
class SecureStore {
public:
    virtual ~SecureStore();

    // Nothing when the key holds no value.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    // Removing a missing key succeeds.
    virtual QCoro::Task<void> remove(QString key) = 0;
    // Removes every entry of this application, and only those.
    virtual QCoro::Task<void> removeAll() = 0;

    // The same calls for a caller that takes a failure as one of the expected answers: the
    // error is returned instead of thrown (a store that only throws is wrapped; the credential
    // service's own client answers so without throwing, as no credential service is a common
    // desktop). Errors other than SecureStoreError are still thrown.
    struct ReadResult {
        std::optional<QString> value;
        std::optional<SecureStoreError> error;
    };
    virtual QCoro::Task<ReadResult> tryRead(QString key);
    virtual QCoro::Task<std::optional<SecureStoreError>> tryWrite(QString key, QString value);
    virtual QCoro::Task<std::optional<SecureStoreError>> tryRemove(QString key);

    // The process-wide store: the one installed last, or a KeychainSecureStore made on first use
    // (both are defined with that backend, in keychain_secure_store.cpp).
    [[nodiscard]] static SecureStore& instance();
    // Replaces the process-wide store (tests install a MemorySecureStore). Operations still
    // running on the old store must have finished.
    static void setInstance(std::unique_ptr<SecureStore> store);

protected:
    SecureStore() = default;
    SecureStore(const SecureStore&) = delete;
    SecureStore& operator=(const SecureStore&) = delete;
};
