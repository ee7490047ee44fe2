#include "services/stores/secure_store.h"

SecureStoreError::SecureStoreError(QString message, bool unreachable)
    : m_message(std::move(message))
    , m_what(m_message.toUtf8())
    , m_unreachable(unreachable)
{
}

const char* SecureStoreError::what() const noexcept
{
    return m_what.constData();
}

SecureStore::~SecureStore() = default;

// The awaited calls stand alone in their statements and nothing is returned from a handler:
// both keep the coroutine frames simple for the compiler.
QCoro::Task<SecureStore::ReadResult> SecureStore::tryRead(QString key)
{
    ReadResult result;
    try {
        result.value = co_await read(std::move(key));
    } catch (const SecureStoreError& error) {
        result.error = error;
    }
    co_return result;
}

QCoro::Task<std::optional<SecureStoreError>> SecureStore::tryWrite(QString key, QString value)
{
    std::optional<SecureStoreError> failure;
    try {
        co_await write(std::move(key), std::move(value));
    } catch (const SecureStoreError& error) {
        failure = error;
    }
    co_return failure;
}

QCoro::Task<std::optional<SecureStoreError>> SecureStore::tryRemove(QString key)
{
    std::optional<SecureStoreError> failure;
    try {
        co_await remove(std::move(key));
    } catch (const SecureStoreError& error) {
        failure = error;
    }
    co_return failure;
}
