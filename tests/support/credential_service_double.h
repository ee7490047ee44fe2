#pragma once

#include "services/stores/secure_store.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// Stands for the operating system's credential service behind a KeychainSecureStore. Its
// entries and faults sit in a shared record that outlives the store, so that two stores made
// one after the other over the same record act as two runs of the app on one machine.
class CredentialServiceDouble final : public SecureStore {
public:
    struct Machine {
        QHash<QString, QString> entries;
        // Every call fails as a missing or silent service does (a catch-all error).
        bool unreachable = false;
        // The service answers but turns the call down, as a locked collection does.
        bool refuseWrites = false;
        bool refuseRemovals = false;
        // Every call that reached the service, turned down or not.
        int calls = 0;
    };

    explicit CredentialServiceDouble(std::shared_ptr<Machine> machine)
        : m_machine(std::move(machine))
    {
    }

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        const auto machine = m_machine;
        ++machine->calls;
        failIfUnreachable(*machine, "read");
        const auto it = machine->entries.constFind(key);
        if (it == machine->entries.constEnd()) {
            co_return std::nullopt;
        }
        co_return QString(*it);
    }

    QCoro::Task<void> write(QString key, QString value) override
    {
        const auto machine = m_machine;
        ++machine->calls;
        failIfUnreachable(*machine, "write");
        if (machine->refuseWrites) {
            throw SecureStoreError(QStringLiteral("could not write \"") + key +
                                   QStringLiteral("\": Cannot create an item in a locked "
                                                  "collection"));
        }
        machine->entries.insert(key, value);
        co_return;
    }

    QCoro::Task<void> remove(QString key) override
    {
        const auto machine = m_machine;
        ++machine->calls;
        failIfUnreachable(*machine, "remove");
        if (machine->refuseRemovals) {
            throw SecureStoreError(QStringLiteral("could not remove \"") + key +
                                   QStringLiteral("\": the collection is locked"));
        }
        machine->entries.remove(key);
        co_return;
    }

    QCoro::Task<void> removeAll() override
    {
        throw SecureStoreError(QStringLiteral("the credential service cannot list its entries"));
        co_return;
    }

private:
    static void failIfUnreachable(const Machine& machine, const char* operation)
    {
        if (machine.unreachable) {
            throw SecureStoreError(QStringLiteral("could not ") + QString::fromLatin1(operation) +
                                       QStringLiteral(": Unknown error"),
                                   true);
        }
    }

    std::shared_ptr<Machine> m_machine;
};
