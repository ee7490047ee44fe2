#pragma once

#include "services/stores/secure_store.h"

#include <QHash>
#include <QStringList>

// Keeps the entries in memory for the life of the object. For tests: setFailing(true) makes
// every operation fail with SecureStoreError, as an unreachable or locked keyring would.
class MemorySecureStore final : public SecureStore {
public:
    MemorySecureStore() = default;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;
    QCoro::Task<void> removeAll() override;

    void setFailing(bool failing) { m_failing = failing; }
    [[nodiscard]] bool isFailing() const { return m_failing; }

    // Synchronous views for tests.
    [[nodiscard]] bool contains(const QString& key) const { return m_entries.contains(key); }
    [[nodiscard]] QStringList keys() const { return m_entries.keys(); }

private:
    void throwIfFailing(const char* operation) const;

    QHash<QString, QString> m_entries;
    bool m_failing = false;
};
