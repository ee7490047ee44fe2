#include "support/message_capture.h"
#include "support/test_registry.h"
#include "tst_repository_support.h"

#include "repositories/subject_repository.h"

#include <QTest>

#include <memory>

using namespace RepositoryTest;

namespace {

Json subjectJson(const char* id, const char* name)
{
    return Json{{"id", id}, {"name", name}};
}

// Status 0: the connection is cut without a reply.
Reply subjectRepositoryScripted(int status, const QByteArray& body)
{
    if (status == 0) {
        return Reply::dropped();
    }
    return replyOf(status, body, "application/json");
}

// Every line of the repository, each cut to the length of the expected prefix at that place.
QStringList linesCutTo(const QStringList& lines, const QStringList& prefixes)
{
    QStringList cut;
    for (int i = 0; i < lines.size(); ++i) {
        cut.append(i < prefixes.size() ? lines.at(i).left(prefixes.at(i).size()) : lines.at(i));
    }
    return cut;
}

} // namespace

class TestSubjectRepository final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(startHost(m_host)); }
    void cleanup() { m_host.reset(); }

    void listSubjects_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("fallbackStatus");
        QTest::addColumn<QByteArray>("fallbackBody");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("fellBack");
        QTest::addColumn<QStringList>("lines");

        const QByteArray operates = bodyOf(Json{{"data", {subjectJson("o1", "Older")}}});
        QTest::newRow("data a list")
            << 200 << bodyOf(Json{{"data", {subjectJson("s1", "Acme"), subjectJson("s2", "Bolt")}}})
            << 200 << operates << QStringList{"Acme", "Bolt"} << false << QStringList{};
        QTest::newRow("an empty list is an answer, no fall-back")
            << 200 << bodyOf(Json{{"data", Json::array()}}) << 200 << operates << QStringList{}
            << false << QStringList{};
        QTest::newRow("items under data, non-objects skipped")
            << 200 << bodyOf(Json{{"data", {{"items", {subjectJson("s1", "Acme"), 4}}}}}) << 200
            << operates << QStringList{"Acme"} << false << QStringList{};
        QTest::newRow("subjects under data")
            << 200 << bodyOf(Json{{"data", {{"subjects", {subjectJson("s1", "Acme")}}}}}) << 200
            << operates << QStringList{"Acme"} << false << QStringList{};
        QTest::newRow("data with neither items nor subjects falls back")
            << 200 << bodyOf(Json{{"data", {{"total", 0}}}}) << 200 << operates
            << QStringList{"Older"} << true << QStringList{};
        QTest::newRow("no body falls back")
            << 200 << QByteArray() << 200 << operates << QStringList{"Older"} << true
            << QStringList{"[SubjectRepository] /subjects unexpected: JsonReadError: "};
        QTest::newRow("404 falls back silently") << 404 << QByteArray() << 200 << operates
                                                 << QStringList{"Older"} << true << QStringList{};
        QTest::newRow("500 is logged with its status, then falls back")
            << 500 << QByteArray() << 200 << operates << QStringList{"Older"} << true
            << QStringList{"[SubjectRepository] /subjects failed (500): "};
        QTest::newRow("no reply at all falls back silently")
            << 0 << QByteArray() << 200 << operates << QStringList{"Older"} << true
            << QStringList{};
        QTest::newRow("a reading failure is unexpected, then falls back")
            << 200 << bodyOf(Json{{"data", {{"items", "s1"}}}}) << 200 << operates
            << QStringList{"Older"} << true
            << QStringList{"[SubjectRepository] /subjects unexpected: JsonReadError: data.items"};
        QTest::newRow("both 404: an empty list and only the fall-back line")
            << 404 << QByteArray() << 404 << QByteArray() << QStringList{} << true
            << QStringList{"[SubjectRepository] operates fallback failed: DioException "
                           "[badResponse] status 404"};
        QTest::newRow("a fall-back without a list: empty, silently")
            << 404 << QByteArray() << 200 << bodyOf(Json{{"data", {{"total", 0}}}}) << QStringList{}
            << true << QStringList{};
    }
    void listSubjects()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, fallbackStatus);
        QFETCH(QByteArray, fallbackBody);
        QFETCH(QStringList, names);
        QFETCH(bool, fellBack);
        QFETCH(QStringList, lines);
        m_host->fake.on("GET", "/subjects", subjectRepositoryScripted(status, body));
        m_host->fake.on("GET", "/user/operates-subjects",
                        subjectRepositoryScripted(fallbackStatus, fallbackBody));
        const SubjectRepository repository;
        MessageCapture capture;

        const QList<Subject> subjects = TestAwait::awaitTask(repository.listSubjects());

        QStringList read;
        for (const Subject& subject : subjects) {
            read.append(subject.name());
        }
        QCOMPARE(read, names);
        QCOMPARE(m_host->fake.requestsTo("GET", "/subjects").first().query.toString(),
                 QStringLiteral("limit=100"));
        const auto fallbacks = m_host->fake.requestsTo("GET", "/user/operates-subjects");
        QCOMPARE(!fallbacks.isEmpty(), fellBack);
        if (fellBack) {
            QVERIFY(fallbacks.first().query.isEmpty());
        }
        const QStringList written = linesStartingWith(capture.lines, "[SubjectRepository]");
        QCOMPARE(linesCutTo(written, lines), lines);
    }

    void stopWatching_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("fallbackStatus");
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<bool>("fellBack");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("200 stops") << "s1" << 200 << 200 << true << false << QStringList{};
        QTest::newRow("204 stops too") << "s1" << 204 << 200 << true << false << QStringList{};
        QTest::newRow("405 then the older endpoint's 200: true, silently")
            << "s1" << 405 << 200 << true << true << QStringList{};
        QTest::newRow("404 then the older endpoint's 204")
            << "s1" << 404 << 204 << true << true << QStringList{};
        QTest::newRow("404 then a failing older endpoint")
            << "s1" << 404 << 500 << false << true
            << QStringList{"[SubjectRepository] operates DELETE fallback failed: DioException "
                           "[badResponse] status 500"};
        QTest::newRow("500 does not fall back")
            << "s1" << 500 << 200 << false << false
            << QStringList{"[SubjectRepository] DELETE /subjects/s1 failed: 500"};
        QTest::newRow("403 does not fall back")
            << "s1" << 403 << 200 << false << false
            << QStringList{"[SubjectRepository] DELETE /subjects/s1 failed: 403"};
        QTest::newRow("no reply at all does not fall back")
            << "s1" << 0 << 200 << false << false
            << QStringList{"[SubjectRepository] DELETE /subjects/s1 error: DioException"};
        QTest::newRow("an empty id is refused unsent")
            << "" << 200 << 200 << false << false
            << QStringList{"[SubjectRepository] DELETE /subjects/ error: Exception: "};
    }
    void stopWatching()
    {
        QFETCH(QString, id);
        QFETCH(int, status);
        QFETCH(int, fallbackStatus);
        QFETCH(bool, stopped);
        QFETCH(bool, fellBack);
        QFETCH(QStringList, lines);
        m_host->fake.on("DELETE", "/subjects/" + id, subjectRepositoryScripted(status, {}));
        m_host->fake.on("DELETE", "/user/operates-subjects/" + id,
                        subjectRepositoryScripted(fallbackStatus, {}));
        const SubjectRepository repository;
        MessageCapture capture;

        QCOMPARE(TestAwait::awaitTask(repository.stopWatching(id)), stopped);

        if (id.isEmpty()) {
            QVERIFY(m_host->fake.requests().isEmpty());
        }
        QCOMPARE(m_host->fake.count("DELETE", "/user/operates-subjects/" + id) > 0, fellBack);
        const QStringList written = linesStartingWith(capture.lines, "[SubjectRepository]");
        QCOMPARE(linesCutTo(written, lines), lines);
    }

    void stopWatchingEncodesTheIdOnBothPaths()
    {
        m_host->fake.on("DELETE", "/subjects/s%2F1%20x", Reply::empty(404));
        m_host->fake.on("DELETE", "/user/operates-subjects/s%2F1%20x", Reply::empty(200));
        const SubjectRepository repository;

        QVERIFY(TestAwait::awaitTask(repository.stopWatching(QStringLiteral("s/1 x"))));

        QCOMPARE(m_host->fake.requests().size(), 2);
    }

private:
    std::unique_ptr<RepositoryTestHost> m_host;
};

KELD_TEST(TestSubjectRepository);
#include "tst_subject_repository.moc"
