#include "support/message_capture.h"
#include "support/test_registry.h"
#include "tst_repository_support.h"

#include "repositories/calendar_event_repository.h"

#include <QTest>

#include <memory>

using namespace RepositoryTest;

namespace {

Json eventJson(const char* id)
{
    return Json{{"id", id},
                {"userId", "u1"},
                {"title", "Launch"},
                {"date", "2026-04-01T09:00:00Z"},
                {"createdAt", "2026-03-01T09:00:00Z"},
                {"updatedAt", "2026-03-01T09:00:00Z"}};
}

QCoro::Task<QString> eventsOutcome(const CalendarEventRepository& repository)
{
    try {
        const auto page = co_await repository.getEvents();
        QStringList ids;
        for (const TrackedEvent& event : page.items()) {
            ids.append(event.id());
        }
        const PaginationMeta& meta = page.pagination();
        co_return QStringLiteral("[%1] page %2 limit %3 total %4 pages %5 next %6 previous %7")
            .arg(ids.join(','))
            .arg(meta.page())
            .arg(meta.limit())
            .arg(meta.total())
            .arg(meta.totalPages())
            .arg(meta.hasNext())
            .arg(meta.hasPrevious());
    } catch (const std::exception&) {
        co_return QStringLiteral("raises");
    }
}

} // namespace

class TestCalendarEventRepository final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(startHost(m_host)); }
    void cleanup() { m_host.reset(); }

    void events_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");

        const QString empty = QStringLiteral("[] page 1 limit 0 total 0 pages 0 next 0 previous 0");
        QTest::newRow("the page under data")
            << 200
            << bodyOf(Json{{"status", "success"},
                           {"data",
                            {{"items", {eventJson("e1"), eventJson("e2")}},
                             {"pagination",
                              {{"page", 1}, {"limit", 2}, {"total", 2}, {"totalPages", 1}}}}}})
            << "[e1,e2] page 1 limit 2 total 2 pages 1 next 0 previous 0";
        QTest::newRow("no success: page 1 of limit 0, not an echo of a request")
            << 200 << bodyOf(Json{{"status", "error"}}) << empty;
        QTest::newRow("no body: the same empty page") << 200 << QByteArray() << empty;
        QTest::newRow("an unreadable event reaches the caller")
            << 200
            << bodyOf(Json{{"status", "success"},
                           {"data", {{"items", Json::array({Json{{"id", "e1"}}})}}}})
            << "raises";
        QTest::newRow("500 reaches the caller") << 500 << QByteArray() << "raises";
    }
    void events()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        m_host->fake.on("GET", "/events", replyOf(status, body, "application/json"));
        const CalendarEventRepository repository;
        MessageCapture capture;

        QCOMPARE(TestAwait::awaitTask(eventsOutcome(repository)), outcome);

        QCOMPARE(m_host->fake.requests().size(), 1);
        QCOMPARE(m_host->fake.requests().first().query.toString(),
                 QStringLiteral("limit=all&status=ACTIVE"));
        QVERIFY(linesStartingWith(capture.lines, "[CalendarEventRepository]").isEmpty());
    }

private:
    std::unique_ptr<RepositoryTestHost> m_host;
};

KELD_TEST(TestCalendarEventRepository);
#include "tst_calendar_event_repository.moc"
