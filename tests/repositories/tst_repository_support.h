#pragma once

#include "support/await_task.h"
#include "support/fake_service.h"
#include "support/loopback_service_host.h"

#include "services/net/dio_exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtTest/QTest>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

// The loopback service the repository tests talk to.
using RepositoryTestHost = LoopbackServiceHost;

namespace RepositoryTest {

using Json = nlohmann::ordered_json;
using Reply = FakeService::Reply;

// A JSON reply body as compact text.
inline QByteArray bodyOf(const Json& json)
{
    return QByteArray::fromStdString(json.dump());
}

using LoopbackTest::contentTypeOf;

// The columns of a failure table: operation, method, path, status, body, the outcome column
// (named `outcome`, of type Outcome), then line.
template <class Outcome> void addFailureColumns(const char* outcome)
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<Outcome>(outcome);
    QTest::addColumn<QString>("line");
}

// The current failure-table row but its outcome, which each test fetches itself.
struct FailureRow {
    QString operation;
    QByteArray method;
    QString path;
    int status = 0;
    QByteArray body;
    QString line;
};

inline FailureRow fetchFailureRow()
{
    QFETCH(QString, operation);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, line);
    return {operation, method, path, status, body, line};
}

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

// Runs the task; the HTTP status of the DioException it raised, or nothing when it completed.
template <class T> std::optional<int> statusOf(QCoro::Task<T> task)
{
    std::optional<int> status;
    try {
        TestAwait::awaitTask(std::move(task));
    } catch (const DioException& error) {
        status = error.statusCode();
    }
    return status;
}

using LoopbackTest::linesStartingWith;

// "" when the lines starting with tag are none (acceptedLines empty) or exactly one that equals
// one of acceptedLines; otherwise what was logged, for the failure message.
inline QString loggedLineMismatch(const QStringList& lines, const QString& tag,
                                  const QStringList& acceptedLines)
{
    const QStringList logged = linesStartingWith(lines, tag);
    if (acceptedLines.isEmpty() ? logged.isEmpty()
                                : logged.size() == 1 && acceptedLines.contains(logged.first())) {
        return {};
    }
    return logged.isEmpty() ? QStringLiteral("<no line>") : logged.join(QLatin1Char('\n'));
}

// The same for a prefix: no line when expectedPrefix is empty, else one line starting with it.
inline QString loggedLinePrefixMismatch(const QStringList& lines, const QString& tag,
                                        const QString& expectedPrefix)
{
    const QStringList logged = linesStartingWith(lines, tag);
    if (expectedPrefix.isEmpty()
            ? logged.isEmpty()
            : logged.size() == 1 && logged.first().startsWith(expectedPrefix)) {
        return {};
    }
    return logged.isEmpty() ? QStringLiteral("<no line>") : logged.join(QLatin1Char('\n'));
}

// Starts a fresh loopback host in `slot`; false when it cannot listen.
[[nodiscard]] inline bool startHost(std::unique_ptr<RepositoryTestHost>& slot)
{
    slot.reset();
    slot = std::make_unique<RepositoryTestHost>();
    return slot->isListening();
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
