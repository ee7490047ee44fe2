#include "support/test_registry.h"

#include "services/net/http_request.h"
#include "state/dashboard/home_session_load.h"

#include <QTest>

#include <qcorosignal.h>

#include <memory>
#include <stdexcept>

using SessionPhase = HomeSessionLoad::Phase;

Q_DECLARE_METATYPE(SessionPhase)

namespace {

SessionContext sessionOf(const char* userId)
{
    SessionContext::Fields fields;
    fields.userId = QString::fromLatin1(userId);
    return SessionContext(std::move(fields));
}

// Holds a read open until the test opens it.
class Gate final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void opened();
};

} // namespace

class TestHomeSessionLoad final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The cached session, else the read's; no session, or a read that throws, fails with the
    // read's text (none when there was simply no session).
    void phasesOfOneLoad_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::addColumn<QString>("fetched");
        QTest::addColumn<QString>("thrown");
        QTest::addColumn<SessionPhase>("ending");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<std::optional<QString>>("failure");
        QTest::newRow("cached") << true << QString() << QString() << SessionPhase::ready
                                << QStringLiteral("u-cached") << std::optional<QString>();
        QTest::newRow("read") << false << QStringLiteral("u-read") << QString()
                              << SessionPhase::ready << QStringLiteral("u-read")
                              << std::optional<QString>();
        QTest::newRow("none") << false << QString() << QString() << SessionPhase::failed
                              << QString() << std::optional<QString>();
        QTest::newRow("thrown") << false << QString() << QStringLiteral("offline")
                                << SessionPhase::failed << QString()
                                << std::optional(QStringLiteral("offline"));
    }
    void phasesOfOneLoad()
    {
        QFETCH(bool, cached);
        QFETCH(QString, fetched);
        QFETCH(QString, thrown);
        QFETCH(SessionPhase, ending);
        QFETCH(QString, userId);
        QFETCH(std::optional<QString>, failure);
        Gate gate;
        int prepared = 0;
        HomeSessionLoad::Readers readers;
        readers.cached = [cached]() -> std::optional<SessionContext> {
            return cached ? std::optional(sessionOf("u-cached")) : std::nullopt;
        };
        readers.fetch = [&gate, fetched, thrown]() -> QCoro::Task<std::optional<SessionContext>> {
            co_await qCoro(&gate, &Gate::opened);
            if (!thrown.isEmpty()) {
                throw std::runtime_error(thrown.toStdString());
            }
            if (fetched.isEmpty()) {
                co_return std::nullopt;
            }
            co_return sessionOf(fetched.toUtf8().constData());
        };
        readers.prepare = [&prepared](SessionContext) -> QCoro::Task<void> {
            ++prepared;
            co_return;
        };
        HomeSessionLoad load(std::move(readers));
        QList<SessionPhase> phases;
        connect(&load, &HomeSessionLoad::changed, this, [&] { phases.append(load.phase()); });
        load.load();
        if (!cached) {
            QCOMPARE(phases, QList<SessionPhase>{SessionPhase::loading});
            QVERIFY(load.isLoading());
            Q_EMIT gate.opened();
        }
        QTRY_COMPARE(load.phase(), ending);
        QCOMPARE(phases, (QList<SessionPhase>{SessionPhase::loading, ending}));
        QCOMPARE(load.session() ? load.session()->userId() : QString(), userId);
        QCOMPARE(load.failure(), failure);
        QCOMPARE(prepared, ending == SessionPhase::ready ? 1 : 0);
    }

    // A page closed while the session is read: the read is the app's and ends on its own, but
    // nothing of the closed page runs afterwards (no change, no step for the session), and the
    // requests made later carry no token of the closed page's.
    void closedMidReadChangesNothing()
    {
        Gate gate;
        bool finished = false;
        int prepared = 0;
        HomeSessionLoad::Readers readers;
        readers.fetch = [&gate, &finished]() -> QCoro::Task<std::optional<SessionContext>> {
            co_await qCoro(&gate, &Gate::opened);
            finished = true;
            co_return sessionOf("u-late");
        };
        readers.prepare = [&prepared](SessionContext) -> QCoro::Task<void> {
            ++prepared;
            co_return;
        };
        auto load = std::make_unique<HomeSessionLoad>(std::move(readers));
        int changes = 0;
        connect(load.get(), &HomeSessionLoad::changed, this, [&changes] { ++changes; });
        load->load();
        QCOMPARE(changes, 1);
        QVERIFY(!HttpCancelToken::ambient());
        load.reset();
        Q_EMIT gate.opened();
        QTRY_VERIFY(finished);
        QCoreApplication::processEvents();
        QCOMPARE(changes, 1);
        QCOMPARE(prepared, 0);
        QVERIFY(!HttpCancelToken::ambient());
    }
};

KELD_TEST(TestHomeSessionLoad);
#include "tst_home_session_load.moc"
