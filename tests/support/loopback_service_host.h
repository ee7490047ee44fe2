#pragma once

#include "support/fake_service.h"

#include "config/env_config.h"
#include "services/net/dio_client.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The loopback service behind every host (API, auth, AI, social media), with a fresh shared
// client that is not initialised (no hooks, no toasts, no token). Restores both when it ends.
// One at a time.
class LoopbackServiceHost final {
public:
    LoopbackServiceHost()
    {
        m_listening = fake.listen();
        const QString base = fake.baseUrl();
        EnvConfig::setHostOverridesForTesting({base, base, base, base});
        DioClient::resetForTesting();
    }
    ~LoopbackServiceHost()
    {
        EnvConfig::setHostOverridesForTesting({});
        DioClient::resetForTesting();
    }
    LoopbackServiceHost(const LoopbackServiceHost&) = delete;
    LoopbackServiceHost& operator=(const LoopbackServiceHost&) = delete;

    [[nodiscard]] bool isListening() const { return m_listening; }

    FakeService fake;

private:
    bool m_listening = false;
};

namespace LoopbackTest {

// What a scripted body is served as: JSON when it opens an object or a list, else plain text.
inline QByteArray contentTypeOf(const QByteArray& body)
{
    return body.startsWith('{') || body.startsWith('[') ? QByteArray("application/json")
                                                        : QByteArray("text/plain");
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

} // namespace LoopbackTest
