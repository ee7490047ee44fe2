#pragma once

#include "support/await_task.h"
#include "support/fake_service.h"
#include "support/loopback_service_host.h"
#include "support/message_capture.h"

#include "services/stores/preferences_store.h"
#include "utils/async_errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <exception>
#include <functional>
#include <memory>

// What the domain service tests share: a loopback host with a fresh preferences store, and the
// outcome of one call as text ("raised: <error>" for a failure).
namespace DomainServiceTest {

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

// One loopback host and an empty preferences store in a temporary folder, for one test.
class DomainFixture final {
public:
    DomainFixture()
    {
        PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
        PreferencesStore::instance().clear();
    }
    ~DomainFixture() { PreferencesStore::instance().clear(); }
    DomainFixture(const DomainFixture&) = delete;
    DomainFixture& operator=(const DomainFixture&) = delete;

    [[nodiscard]] bool ready() const { return m_dir.isValid() && host.isListening(); }

    LoopbackServiceHost host;

private:
    QTemporaryDir m_dir;
};

// Runs the call; its text, or "raised: " and the error.
inline QString outcomeOf(std::function<QCoro::Task<QString>()> call)
{
    auto wrapped = [call = std::move(call)]() -> QCoro::Task<QString> {
        try {
            co_return co_await call();
        } catch (...) {
            co_return QStringLiteral("raised: ") + AsyncErrors::describe(std::current_exception());
        }
    };
    return TestAwait::awaitTask(wrapped());
}

// The body of the only request to method and path, as sent.
inline QByteArray onlyBody(const FakeService& fake, const QByteArray& method, const QString& path)
{
    const auto requests = fake.requestsTo(method, path);
    return requests.size() == 1 ? requests.first().body : QByteArray("<not one request>");
}

inline QByteArray bodyOf(const Json& json)
{
    return QByteArray::fromStdString(json.dump());
}

// Whether one captured line starts with prefix.
inline bool logged(const QStringList& lines, const QString& prefix)
{
    return LoopbackTest::linesStartingWith(lines, prefix).size() == 1;
}

} // namespace DomainServiceTest
