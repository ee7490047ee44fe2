#include "support/fixtures.h"
#include "support/test_registry.h"

#include "local-service/local_service_routes.h"
#include "services/tst_dio_client_support.h"

#include "repositories/document_repository.h"
#include "services/net/dio_client.h"
#include "support/await_task.h"

#include <QDir>
#include <QTest>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

// The documents of the local-service table: the list and each record come from the API host,
// every ready document's file is served there too, and no two routes give one id to two files.
class TestLocalServiceDocuments final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        m_fixture.storeTokens(u"tok-local"_s, u"tok-refresh"_s, 3600'000);
        m_services = LocalServiceRoutes::load(QDir(Fixtures::dir()));
        for (auto& [key, service] : m_services) {
            QVERIFY(service->listen());
        }
        EnvConfig::setHostOverridesForTesting(
            {m_services.at("api")->baseUrl(), m_services.at("auth")->baseUrl(),
             m_services.at("ai")->baseUrl(), m_services.at("sm")->baseUrl()});
    }

    void cleanup()
    {
        m_services.clear();
        m_fixture.tearDown();
    }

    void theListedDocumentsOpen()
    {
        const DocumentRepository repository;
        const auto page = TestAwait::awaitTask(repository.getAvailableDocuments());
        QStringList ids;
        for (const Document& listed : page.items()) {
            ids << listed.id();
        }
        QCOMPARE(ids, QStringList({u"art-201"_s, u"art-204-deck"_s, u"art-208"_s, u"art-209"_s,
                                   u"art-207"_s}));

        for (const Document& listed : page.items()) {
            if (listed.status() == DocumentStatus::failed) {
                continue;
            }
            const auto record = TestAwait::awaitTask(repository.getDocumentById(listed.id()));
            QVERIFY2(record, qPrintable(listed.id()));
            QCOMPARE(record->id(), listed.id());
            QCOMPARE(record->fileName(), listed.fileName());
            QCOMPARE(record->status(), listed.status());
            if (record->status() != DocumentStatus::ready) {
                continue;
            }
            QVERIFY2(record->documentUrl(), qPrintable(listed.id()));
            // The table's addresses name the local service's fixed port.
            const QString path = QUrl(*record->documentUrl()).path();
            HttpRequest file = HttpRequest::get(path);
            file.rawResponse = true;
            const HttpResponse served =
                TestAwait::awaitTask(DioClient::instance().request(std::move(file)));
            QVERIFY2(served.isSuccess() && !served.bytes().isEmpty(), qPrintable(path));
        }
    }

private:
    DioTestSupport::Fixture m_fixture;
    LocalServiceRoutes::Services m_services;
};

KELD_TEST(TestLocalServiceDocuments);
#include "tst_local_service_documents.moc"
