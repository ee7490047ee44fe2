#include "support/test_registry.h"

#include "services/tst_dio_client_support.h"

#include "repositories/note_repository.h"

#include <QTest>

using namespace DioTestSupport;

// The playbook library requests ask the client for no error toast; the other note requests
// keep the client's toasts.
class TestNoteRepositoryToasts final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m.setUp();
        QVERIFY(m.ok());
        m.storeTokens(QStringLiteral("tok-access"), QStringLiteral("tok-refresh"), 3600'000);
    }
    void cleanup() { m.tearDown(); }

    void toastsOnlyOutsideTheLibrary_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("toasts");

        QTest::newRow("library list") << "listPlaybookLibrary" << 0;
        QTest::newRow("library playbook") << "getLibraryPlaybook" << 0;
        QTest::newRow("import") << "importPlaybook" << 0;
        QTest::newRow("a note keeps its toast") << "getNote" << 1;
    }
    void toastsOnlyOutsideTheLibrary()
    {
        QFETCH(QString, operation);
        QFETCH(int, toasts);
        m.fake().on("GET", "/notes/*", FakeService::Reply::empty(500));
        m.fake().on("POST", "/notes/*", FakeService::Reply::empty(500));
        NoteRepository repository;

        try {
            if (operation == QLatin1String("listPlaybookLibrary")) {
                (void)TestAwait::awaitTask(repository.listPlaybookLibrary());
            } else if (operation == QLatin1String("getLibraryPlaybook")) {
                (void)TestAwait::awaitTask(repository.getLibraryPlaybook(QStringLiteral("growth")));
            } else if (operation == QLatin1String("importPlaybook")) {
                (void)TestAwait::awaitTask(repository.importPlaybook(QStringLiteral("growth")));
            } else {
                (void)TestAwait::awaitTask(repository.getNote(QStringLiteral("n1")));
            }
        } catch (const std::exception&) {
        }

        QCOMPARE(m.toastBriefs().size(), toasts);
    }

private:
    Fixture m;
};

KELD_TEST(TestNoteRepositoryToasts);
#include "tst_note_repository_toasts.moc"
