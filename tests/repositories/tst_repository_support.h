#pragma once

#include "support/await_task.h"
#include "support/fake_service.h"

#include "config/env_config.h"
#include "services/dio_client.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtTest/QTest>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <exception>
#include <optional>

// The loopback service the repository tests talk to: every host points at it, and the shared
// client is fresh and not initialised (no hooks, no toasts, no token).
class RepositoryTestHost final {
public:
    RepositoryTestHost()
    {
        m_listening = fake.listen();
        const QString base = fake.baseUrl();
        EnvConfig::setHostOverridesForTesting({base, base, base, base});
        DioClient::resetForTesting();
    }
    ~RepositoryTestHost()
    {
        EnvConfig::setHostOverridesForTesting({});
        DioClient::resetForTesting();
    }
    RepositoryTestHost(const RepositoryTestHost&) = delete;
    RepositoryTestHost& operator=(const RepositoryTestHost&) = delete;

    [[nodiscard]] bool isListening() const { return m_listening; }

    FakeService fake;

private:
    bool m_listening = false;
};

namespace RepositoryTest {

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

// The reply scripted by a failure-table row: a status, a body and its content type.
inline Reply replyOf(int status, const QByteArray& body, const QByteArray& contentType)
{
    if (body.isEmpty()) {
        return Reply::empty(status);
    }
    return Reply::bytes(body, status, contentType);
}

// Runs the task; the what() of the error it raised, or nothing when it completed.
template <class T> std::optional<QString> errorOf(QCoro::Task<T> task)
{
    try {
        TestAwait::awaitTask(std::move(task));
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

// The captured lines that start with prefix.
inline QStringList linesStartingWith(const QStringList& lines, const QString& prefix)
{
    QStringList found;
    for (const QString& line : lines) {
        if (line.startsWith(prefix)) {
            found.append(line);
        }
    }
    return found;
}

inline QString dumpOf(const Json& json)
{
    return QString::fromStdString(json.dump());
}

// The JSON body of the only request recorded, as compact text.
inline QString onlyBody(const FakeService& fake)
{
    if (fake.requests().size() != 1) {
        return QStringLiteral("<%1 requests>").arg(fake.requests().size());
    }
    return dumpOf(fake.requests().first().json());
}

} // namespace RepositoryTest
