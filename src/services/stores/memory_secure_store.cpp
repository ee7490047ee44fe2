#include "services/stores/memory_secure_store.h"

QCoro::Task<std::optional<QString>> MemorySecureStore::read(QString key)
{
    throwIfFailing("read");
    const auto it = m_entries.constFind(key);
    if (it == m_entries.constEnd()) {
        co_return std::nullopt;
    }
    co_return QString(*it);
}

QCoro::Task<void> MemorySecureStore::write(QString key, QString value)
{
    throwIfFailing("write");
    m_entries.insert(key, value);
    co_return;
}

QCoro::Task<void> MemorySecureStore::remove(QString key)
{
    throwIfFailing("remove");
    m_entries.remove(key);
    co_return;
}

QCoro::Task<void> MemorySecureStore::removeAll()
{
    throwIfFailing("removeAll");
    m_entries.clear();
    co_return;
}

void MemorySecureStore::throwIfFailing(const char* operation) const
{
    if (m_failing) {
        throw SecureStoreError(QStringLiteral("simulated failure of ") +
                               QString::fromLatin1(operation));
    }
}
