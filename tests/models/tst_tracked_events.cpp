#include "support/fixtures.h"
#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "models/paginated_response.h"
#include "models/tracked_event.h"
#include "support/json_test_support.h"
#include "utils/json_read.h"

#include <QTest>

#include <nlohmann/json.hpp>

#include <ctime>

using Json = nlohmann::ordered_json;

namespace {

constexpr char kTrackedZoneRule[] = "CET-1CEST,M3.5.0,M10.5.0/3";

using JsonTest::parsed;

QString trackedEventsDumpOf(const TrackedEvent& event)
{
    return QString::fromStdString(event.toJson().dump());
}

// The required keys with the given ones added (a later key of the same name replaces it).
QString eventWith(const QString& keys)
{
    Json json = parsed(QStringLiteral(R"({"id":"e","userId":"u","title":"T",)"
                                      R"("date":"2024-03-05T00:00:00Z",)"
                                      R"("createdAt":"2024-01-01T00:00:00Z",)"
                                      R"("updatedAt":"2024-01-01T00:00:00Z"})"));
    const Json extra = parsed(QStringLiteral("{") + keys + u'}');
    for (const auto& [key, value] : extra.items()) {
        if (value.is_string() && value == "<drop>") {
            json.erase(key);
        } else {
            json[key] = value;
        }
    }
    return QString::fromStdString(json.dump());
}

} // namespace

class TestTrackedEvents final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        m_hadZone = qEnvironmentVariableIsSet("TZ");
        m_savedZone = qgetenv("TZ");
        qputenv("TZ", kTrackedZoneRule);
        tzset();
    }

    void cleanupTestCase()
    {
        if (m_hadZone) {
            qputenv("TZ", m_savedZone);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }

    void readsEventsPage()
    {
        using Page = PaginatedResponse<TrackedEvent>;
        const Json body = Fixtures::json(QStringLiteral("models/tracked_events/events_reply.json"));
        const Page page = Page::fromJson(Page::extractData(body), &TrackedEvent::fromJson);
        QCOMPARE(page.items().size(), qsizetype(2));
        QCOMPARE(page.pagination().totalPages(), qint64(1));
        QVERIFY(!page.pagination().hasNext());

        const TrackedEvent& budget = page.items().at(0);
        QCOMPARE(trackedEventsDumpOf(budget),
                 QStringLiteral(R"({"id":"e1","userId":"u1","title":"Budget deadline",)"
                                R"("description":"Submit the draft budget",)"
                                R"("date":"2024-03-05T00:00:00.000","type":"DEADLINE",)"
                                R"("source":"AGENT","notes":"Ask finance first",)"
                                R"("assets":["https://docs.example.com/budget"],)"
                                R"("addedBy":"agent","status":"ACTIVE",)"
                                R"("createdAt":"2024-02-01T09:00:00.000Z",)"
                                R"("updatedAt":"2024-02-02T09:00:00.250Z"})"));
        QCOMPARE(budget.formattedDate(), QStringLiteral("05 Mar"));
        QCOMPARE(budget.debugText(),
                 QStringLiteral("TrackedEvent(id: e1, title: Budget deadline, "
                                "date: 2024-03-05T00:00:00.000, type: EventType.deadline, "
                                "status: ACTIVE)"));

        const TrackedEvent& newYear = page.items().at(1);
        QCOMPARE(trackedEventsDumpOf(newYear),
                 QStringLiteral(R"({"id":"e2","userId":"u1","title":"Year end",)"
                                R"("description":null,"date":"2024-12-31T23:30:00.000Z",)"
                                R"("type":"SPECIAL","source":"MANUAL","notes":null,"assets":[],)"
                                R"("addedBy":null,"status":"ACTIVE",)"
                                R"("createdAt":"2024-02-01T09:00:00.000Z",)"
                                R"("updatedAt":"2024-02-01T09:00:00.000Z"})"));
        // A UTC date gives its UTC day, not the local one (00:30 on the 1st of January here).
        QCOMPARE(newYear.formattedDate(), QStringLiteral("31 Dec"));
        QCOMPARE(trackedEventsDumpOf(TrackedEvent::fromJson(newYear.toJson())),
                 trackedEventsDumpOf(newYear));
    }

    void readsType_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<EventType>("type");
        QTest::addColumn<QString>("written");
        QTest::newRow("no type reads special") << "" << EventType::Special << "SPECIAL";
        QTest::newRow("unknown type reads special")
            << R"("type":"holiday")" << EventType::Special << "SPECIAL";
        QTest::newRow("lower-case type with underscore")
            << R"("type":"content_post")" << EventType::ContentPost << "CONTENT_POST";
        QTest::newRow("type without its underscore reads special")
            << R"("type":"TASKDUE")" << EventType::Special << "SPECIAL";
        QTest::newRow("task due") << R"("type":"Task_Due")" << EventType::TaskDue << "TASK_DUE";
        QTest::newRow("patriotic")
            << R"("type":"PATRIOTIC")" << EventType::Patriotic << "PATRIOTIC";
    }

    void readsType()
    {
        QFETCH(QString, keys);
        QFETCH(EventType, type);
        QFETCH(QString, written);
        const TrackedEvent event = TrackedEvent::fromJson(parsed(eventWith(keys)));
        QCOMPARE(event.type(), type);
        QCOMPARE(QString::fromStdString(event.toJson()["type"].get<std::string>()), written);
    }

    void keepsUnusualStatus()
    {
        const TrackedEvent event =
            TrackedEvent::fromJson(parsed(eventWith(QStringLiteral(R"("status":"DELETED")"))));
        QCOMPARE(event.status(), QStringLiteral("DELETED"));
        QVERIFY(trackedEventsDumpOf(event).contains(QStringLiteral(R"("status":"DELETED")")));
    }

    void readingFails_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<JsonReadError::Kind>("kind");
        QTest::addColumn<QString>("key");
        using K = JsonReadError::Kind;
        QTest::newRow("no id") << R"("id":"<drop>")" << K::Type << "id";
        QTest::newRow("no date") << R"("date":"<drop>")" << K::Type << "date";
        QTest::newRow("date not in iso form") << R"("date":"05/03/2024")" << K::Format << "date";
        QTest::newRow("null update time") << R"("updatedAt":null)" << K::Type << "updatedAt";
        QTest::newRow("asset that is a number") << R"("assets":["a",3])" << K::Type << "assets";
        QTest::newRow("assets as text") << R"("assets":"a")" << K::Type << "assets";
        QTest::newRow("type as number") << R"("type":1)" << K::Type << "type";
        QTest::newRow("status as flag") << R"("status":true)" << K::Type << "status";
        QTest::newRow("notes as number") << R"("notes":1)" << K::Type << "notes";
    }

    void readingFails()
    {
        QFETCH(QString, keys);
        QFETCH(JsonReadError::Kind, kind);
        QFETCH(QString, key);
        try {
            (void)TrackedEvent::fromJson(parsed(eventWith(keys)));
            QFAIL("read without error");
        } catch (const JsonReadError& e) {
            QCOMPARE(e.kind(), kind);
            QVERIFY2(e.key().startsWith(key), qPrintable(e.key()));
        }
    }

    void formattedDate_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("fifth of March") << "2024-03-05"
                                        << "05 Mar";
        QTest::newRow("last day of the year") << "2024-12-31T23:59:59"
                                              << "31 Dec";
        QTest::newRow("local date of a local time") << "2024-01-01T00:30:00"
                                                    << "01 Jan";
    }

    void formattedDate()
    {
        QFETCH(QString, date);
        QFETCH(QString, text);
        const TrackedEvent event({.date = *Timestamp::parseIso8601(date)});
        QCOMPARE(event.formattedDate(), text);
    }

    void statusWireText()
    {
        QCOMPARE(toApiString(EventStatus::Active), QStringLiteral("ACTIVE"));
        QCOMPARE(toApiString(EventStatus::InProgress), QStringLiteral("IN_PROGRESS"));
        QCOMPARE(enumText(EventType::ContentPost), QStringLiteral("EventType.contentPost"));
    }

private:
    bool m_hadZone = false;
    QByteArray m_savedZone;
};

KELD_TEST(TestTrackedEvents);
#include "tst_tracked_events.moc"
