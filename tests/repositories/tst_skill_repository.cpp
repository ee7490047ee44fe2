#include "support/message_capture.h"
#include "support/test_registry.h"
#include "tst_repository_support.h"

#include "repositories/skill_repository.h"
#include "services/net/dio_client.h"

#include <QTest>

#include <memory>

using namespace RepositoryTest;

namespace {

Json skillJson(const char* key, bool enabled)
{
    return Json{{"key", key}, {"label", "Press release"}, {"isEnabled", enabled}};
}

QCoro::Task<QString> listOutcome(const SkillRepository& repository)
{
    try {
        const QList<SkillCatalogItem> items = co_await repository.list();
        QStringList keys;
        for (const SkillCatalogItem& item : items) {
            keys.append(item.key());
        }
        co_return QStringLiteral("[%1]").arg(keys.join(','));
    } catch (const std::exception& error) {
        co_return QStringLiteral("raises ") + QString::fromUtf8(error.what());
    }
}

QCoro::Task<QString> setEnabledOutcome(const SkillRepository& repository, QString key)
{
    try {
        const SkillCatalogItem item = co_await repository.setEnabled(key, true);
        co_return item.key() + (item.isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off"));
    } catch (const std::exception& error) {
        co_return QStringLiteral("raises ") + QString::fromUtf8(error.what());
    }
}

QStringList linesOf(const MessageCapture& capture)
{
    return linesStartingWith(capture.lines, "[SkillRepository]");
}

} // namespace

class TestSkillRepository final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(startHost(m_host)); }
    void cleanup() { m_host.reset(); }

    void list_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // "[keys]", or "raises " and the start of the error's text.
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("line");

        QTest::newRow("the list under data")
            << 200 << bodyOf(Json{{"data", {skillJson("a", true), skillJson("b", false)}}})
            << "[a,b]"
            << "";
        QTest::newRow("an empty list under data")
            << 200 << bodyOf(Json{{"data", Json::array()}}) << "[]"
            << "";
        QTest::newRow("success with data null: the body is no list")
            << 200 << bodyOf(Json{{"success", true}, {"data", nullptr}}) << "[]"
            << "";
        QTest::newRow("no success, no data") << 200 << bodyOf(Json{{"status", "error"}}) << "[]"
                                             << "";
        QTest::newRow("no body") << 200 << QByteArray() << "[]"
                                 << "";
        QTest::newRow("data an object is no list")
            << 200 << bodyOf(Json{{"data", skillJson("a", true)}}) << "[]"
            << "";
        QTest::newRow("an element that is not an object fails the list")
            << 200 << bodyOf(Json{{"data", {skillJson("a", true), "b"}}})
            << "raises data[1]: expected an object"
            << "[SkillRepository] list error: JsonReadError: data[1]";
        QTest::newRow("a bare list body is a failure")
            << 200 << bodyOf(Json::array({skillJson("a", true)})) << "raises"
            << "[SkillRepository] list error: JsonReadError: ";
        QTest::newRow("500 is logged and raised unchanged")
            << 500 << QByteArray() << "raises DioException [badResponse] status 500"
            << "[SkillRepository] list error: DioException [badResponse] status 500";
    }
    void list()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        QFETCH(QString, line);
        m_host->fake.on("GET", "/skills", replyOf(status, body, contentTypeOf(body)));
        const SkillRepository repository(DioClient::instance());
        MessageCapture capture;

        const QString result = TestAwait::awaitTask(listOutcome(repository));

        QVERIFY2(result.startsWith(outcome), qPrintable(result));
        const QStringList lines = linesOf(capture);
        if (line.isEmpty()) {
            QVERIFY(lines.isEmpty());
        } else {
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.first().startsWith(line), qPrintable(lines.first()));
        }
    }

    void setEnabled_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("line");

        QTest::newRow("the item under data")
            << "k1"
            << "/skills/k1" << 200 << bodyOf(Json{{"data", skillJson("k1", true)}}) << "k1 on"
            << "";
        QTest::newRow("the key is percent-encoded")
            << "a b/c"
            << "/skills/a%20b%2Fc" << 200 << bodyOf(Json{{"data", skillJson("a b/c", true)}})
            << "a b/c on"
            << "";
        QTest::newRow("data null raises the generic error")
            << "k1"
            << "/skills/k1" << 200 << bodyOf(Json{{"data", nullptr}})
            << "raises Exception: Empty response from PATCH /skills/k1"
            << "[SkillRepository] setEnabled error: Exception: Empty response from PATCH "
               "/skills/k1";
        QTest::newRow("204 without a body cannot give the item")
            << "k1"
            << "/skills/k1" << 204 << QByteArray()
            << "raises Exception: Empty response from PATCH /skills/k1"
            << "[SkillRepository] setEnabled error: Exception: Empty response from PATCH "
               "/skills/k1";
        QTest::newRow("a list body is a reading failure")
            << "k1"
            << "/skills/k1" << 200 << bodyOf(Json::array()) << "raises"
            << "[SkillRepository] setEnabled error: JsonReadError: ";
        QTest::newRow("500 is logged and raised unchanged")
            << "k1"
            << "/skills/k1" << 500 << QByteArray() << "raises DioException [badResponse] status 500"
            << "[SkillRepository] setEnabled error: DioException [badResponse] status 500";
        QTest::newRow("an empty key is refused unsent")
            << ""
            << "/skills/" << 200 << QByteArray() << "raises Exception: "
            << "[SkillRepository] setEnabled error: Exception: ";
    }
    void setEnabled()
    {
        QFETCH(QString, key);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        QFETCH(QString, line);
        m_host->fake.on("PATCH", path, replyOf(status, body, contentTypeOf(body)));
        const SkillRepository repository(DioClient::instance());
        MessageCapture capture;

        const QString result = TestAwait::awaitTask(setEnabledOutcome(repository, key));

        QVERIFY2(result.startsWith(outcome), qPrintable(result));
        if (key.isEmpty()) {
            QVERIFY(m_host->fake.requests().isEmpty());
        } else {
            QCOMPARE(onlyBody(m_host->fake), QStringLiteral(R"({"isEnabled":true})"));
        }
        const QStringList lines = linesOf(capture);
        if (line.isEmpty()) {
            QVERIFY(lines.isEmpty());
        } else {
            QCOMPARE(lines.size(), 1);
            QVERIFY2(lines.first().startsWith(line), qPrintable(lines.first()));
        }
    }

private:
    std::unique_ptr<RepositoryTestHost> m_host;
};

KELD_TEST(TestSkillRepository);
#include "tst_skill_repository.moc"
