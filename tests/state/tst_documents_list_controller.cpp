#include "support/await_task.h"
#include "support/test_registry.h"

#include "services/tst_auth_service_env.h"

#include "state/documents/documents_list_controller.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace AuthTest;
using namespace Qt::Literals::StringLiterals;
using Reply = FakeService::Reply;

// The documents page's list: a load that applies, and a page closed while its load runs.
class TestDocumentsListController final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_env = std::make_unique<AuthEnv>(); }
    void cleanup() { m_env.reset(); }

    void aLoadAppliesTheDocumentsOfItsFormats()
    {
        m_env->service.on("GET", u"/documents/available"_s,
                          Reply::json({{"status", "success"},
                                       {"data",
                                        {{"items",
                                          {{{"id", "a"},
                                            {"jobId", "j-a"},
                                            {"fileName", "Plan.md"},
                                            {"fileType", "md"},
                                            {"status", "READY"},
                                            {"createdAt", "2026-12-16T10:00:00Z"},
                                            {"size", 2048}}}}}}}));
        DocumentsListController list;
        QSignalSpy changed(&list, &DocumentsListController::changed);
        const QStringList formats{u"documents"_s};
        QVERIFY(TestAwait::awaitTask(list.reload(formats)));
        QVERIFY(!list.isLoading());
        QCOMPARE(list.documents().size(), 1);
        QCOMPARE(list.documents().first().fileName(), u"Plan.md"_s);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_env->service.requests().last().query.queryItemValue(u"formats"_s),
                 u"documents"_s);
    }

    void closedMidLoadCancelsItAndChangesNothing()
    {
        m_env->service.on("GET", u"/documents/available"_s, Reply::hanging());
        auto list = std::make_unique<DocumentsListController>();
        QSignalSpy changed(list.get(), &DocumentsListController::changed);
        QCoro::Task<bool> running = list->reload(QStringList());
        QVERIFY(list->isLoading());
        QTRY_COMPARE_WITH_TIMEOUT(m_env->service.count("GET", u"/documents/available"_s), 1, 3000);

        list.reset();
        QTRY_COMPARE_WITH_TIMEOUT(m_env->service.openConnectionCount(), 0, 3000);
        QVERIFY(!TestAwait::awaitTask(std::move(running), std::chrono::seconds(3)));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(m_env->service.count("GET", u"/documents/available"_s), 1);
    }

private:
    std::unique_ptr<AuthEnv> m_env;
};

KELD_TEST(TestDocumentsListController);
#include "tst_documents_list_controller.moc"
