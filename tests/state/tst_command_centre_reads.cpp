#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "services/net/dio_client.h"
#include "services/rest/analytics/analytics_service.h"
#include "services/rest/analytics/audit_service.h"
#include "state/landing/command_centre_reads.h"
#include "utils/http_access.h"

#include <QTest>

#include <qcorosignal.h>

#include <memory>
#include <stdexcept>

using Reply = FakeService::Reply;

namespace {

// Holds a read open until the test opens it.
class Gate final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

AuditReport audit()
{
    return AuditReport::fromJson({{"id", "a1"}, {"status", "COMPLETED"}});
}

} // namespace

class TestCommandCentreReads final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The audit loads until its read has ended, answered or failed; a failed read leaves its part
    // empty.
    void eachReadFillsItsPart_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("answered") << false;
        QTest::newRow("failed") << true;
    }
    void eachReadFillsItsPart()
    {
        QFETCH(bool, fails);
        Gate gate;
        CommandCentreReads::Readers readers;
        readers.connectedPlatforms = [&gate, fails]() -> QCoro::Task<QSet<QString>> {
            co_await qCoro(&gate, &Gate::opened);
            if (fails) {
                throw std::runtime_error("offline");
            }
            co_return QSet<QString>{QStringLiteral("youtube")};
        };
        readers.latestAudit = [&gate, fails]() -> QCoro::Task<std::optional<AuditReport>> {
            co_await qCoro(&gate, &Gate::opened);
            if (fails) {
                throw std::runtime_error("offline");
            }
            co_return audit();
        };
        CommandCentreReads reads(std::move(readers));
        int changes = 0;
        connect(&reads, &CommandCentreReads::changed, this, [&changes] { ++changes; });
        reads.start();
        QVERIFY(reads.isAuditLoading());
        Q_EMIT gate.opened();
        QTRY_VERIFY(!reads.isAuditLoading());
        QCOMPARE(reads.connectedPlatforms().contains(QStringLiteral("youtube")), !fails);
        QCOMPARE(reads.latestAudit().has_value(), !fails);
        // The audit's end is told either way; the platforms only when they arrived.
        QCOMPARE(changes, fails ? 1 : 2);
    }

    // The page closed while both reads wait: both requests are aborted, nothing changes after.
    void closingMidReadCancelsAndChangesNothing()
    {
        LoopbackServiceHost service;
        QVERIFY(service.isListening());
        const QString accounts = QStringLiteral("/user/social-media-accounts");
        const QString latest = QStringLiteral("/sm-audit/latest");
        service.fake.on("GET", accounts, Reply::hanging());
        service.fake.on("GET", latest, Reply::hanging());
        CommandCentreReads::Readers readers;
        readers.connectedPlatforms = [] { return AnalyticsService().getConnectedPlatforms(); };
        readers.latestAudit = [] { return AuditService(DioClient::instance()).getLatestReport(); };
        auto reads = std::make_unique<CommandCentreReads>(std::move(readers));
        int changes = 0;
        connect(reads.get(), &CommandCentreReads::changed, this, [&changes] { ++changes; });
        QStringList cancelled;
        connect(&DioClient::instance().network(), &HttpAccess::finished, this,
                [&cancelled](HttpReply* reply) {
                    if (reply->error() == QNetworkReply::OperationCanceledError) {
                        cancelled.append(reply->url().path());
                    }
                });
        reads->start();
        QTRY_COMPARE(service.fake.count("GET", accounts), 1);
        QTRY_COMPARE(service.fake.count("GET", latest), 1);
        reads.reset();
        QTRY_COMPARE(cancelled.size(), 2);
        QVERIFY(cancelled.contains(accounts));
        QVERIFY(cancelled.contains(latest));
        QCoreApplication::processEvents();
        QCOMPARE(changes, 0);
    }
};

KELD_TEST(TestCommandCentreReads);
#include "tst_command_centre_reads.moc"
