#include "../services/client_waits.h"
#include "../services/stored_zip_writer.h"
#include "../services/tst_dio_client_support.h"
#include "clock_lease_timers.h"
#include "support/await_task.h"
#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "models/bound_artifact.h"
#include "services/artifacts/artifact_io.h"
#include "services/artifacts/write_lease.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/csv_buffer.h"
#include "state/artifact_panel/markdown_buffer.h"
#include "state/artifact_panel/viewer_artifacts.h"
#include "state/artifact_panel/xlsx_buffer.h"

#include <QDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace DioTestSupport;
using namespace Qt::Literals::StringLiterals;
using Reply = FakeService::Reply;
using Json = nlohmann::ordered_json;

namespace {

struct PanelOpenOutcome {
    bool done = false;
    QString failure;
};

QCoro::Task<void> panelRunOpen(ArtifactPanelController* panel, QString url,
                               std::optional<DocumentFormat> hint, ArtifactOpenOptions options,
                               std::shared_ptr<PanelOpenOutcome> out)
{
    try {
        co_await panel->openFromUrl(url, std::nullopt, hint, options);
    } catch (const std::exception& error) {
        out->failure = QString::fromUtf8(error.what());
    }
    out->done = true;
}

std::shared_ptr<PanelOpenOutcome> panelStartOpen(ArtifactPanelController& panel, const QString& url,
                                                 std::optional<DocumentFormat> hint = std::nullopt,
                                                 ArtifactOpenOptions options = {})
{
    auto out = std::make_shared<PanelOpenOutcome>();
    panelRunOpen(&panel, url, hint, std::move(options), out);
    return out;
}

template <class T> QString panelFailureOf(QCoro::Task<T> task)
{
    try {
        TestAwait::awaitTask(std::move(task));
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

QString panelBufferText(const ArtifactPanelController& panel)
{
    const auto& open = panel.openRecord();
    const auto markdown =
        open ? std::dynamic_pointer_cast<MarkdownBuffer>(open->artifact) : nullptr;
    return markdown ? markdown->text() : QStringLiteral("<no markdown>");
}

Reply panelLeaseReply(const char* token)
{
    return Reply::json({{"data", {{"leaseToken", token}, {"expiresAt", "2024-01-01T01:00:00Z"}}}});
}

} // namespace

// The artifact panel controller against the loopback service: loads ordered by generation, the
// write lease and its renewal, the hash-checked save, copies, and where the bearer token goes.
class TestArtifactPanelController final : public QObject {
    Q_OBJECT

private:
    Fixture m;
    std::unique_ptr<ArtifactPanelController> m_panel;
    std::shared_ptr<ClockLeaseTimers> m_timers;

    // Opens the created markdown document d1 with a held lease t1 and the stored hash h0.
    void openSaveableBrief()
    {
        m.fake().on("GET", u"/files/Brief.md"_s, Reply::bytes("# Brief"));
        m.fake().on("POST", u"/documents/d1/write-lease"_s, panelLeaseReply("t1"));
        m.fake().on("DELETE", u"/documents/d1/write-lease"_s, Reply::bytes("released", 202));
        m_panel->openFromBoundArtifact(
            BoundArtifact(
                BoundArtifact::Fields{.artifactId = u"d1"_s,
                                      .kind = u"markdown"_s,
                                      .fileName = u"Brief.md"_s,
                                      .role = BoundArtifactRole::Created,
                                      .downloadUrl = m.fake().url(u"/files/Brief.md"_s).toString(),
                                      .fingerprint = u"h0"_s}),
            u"c1"_s);
        QTRY_VERIFY_WITH_TIMEOUT(m_panel->editSession() && m_panel->editSession()->isHeld(), 5000);
    }

private Q_SLOTS:
    void init()
    {
        m.setUp();
        QVERIFY(m.ok());
        m.storeTokens(u"panel-access"_s, u"panel-refresh"_s, 48LL * 3600 * 1000);
        m_panel = std::make_unique<ArtifactPanelController>();
        m_timers = std::make_shared<ClockLeaseTimers>();
        m_panel->setLeaseTimers(m_timers);
        m.fake().on("DELETE", u"/documents/*"_s, Reply::empty(204));
    }

    void cleanup()
    {
        m_panel.reset();
        // The releases of the closed panel end before the client goes.
        QVERIFY(ClientWaits::settleClient());
        m.tearDown();
    }

    void ofTwoQuickOpensOnlyTheSecondShows()
    {
        m.fake().on("GET", u"/files/a.md"_s,
                    Reply::bytes("first").withDelay(std::chrono::milliseconds(300)));
        m.fake().on("GET", u"/files/b.md"_s, Reply::bytes("second"));
        auto first = panelStartOpen(*m_panel, m.fake().url(u"/files/a.md"_s).toString());
        auto second = panelStartOpen(*m_panel, m.fake().url(u"/files/b.md"_s).toString());
        QTRY_VERIFY_WITH_TIMEOUT(first->done && second->done, 5000);
        QCOMPARE(first->failure, QString());
        QCOMPARE(panelBufferText(*m_panel), u"second"_s);
        QCOMPARE(m_panel->openRecord()->title, u"b.md"_s);
        QVERIFY(!m_panel->isLoading());
    }

    void aCloseStaysClosed()
    {
        m.fake().on("GET", u"/files/slow.md"_s,
                    Reply::bytes("late").withDelay(std::chrono::milliseconds(200)));
        auto opening = panelStartOpen(*m_panel, m.fake().url(u"/files/slow.md"_s).toString());
        QVERIFY(m_panel->isLoading());
        m_panel->close();
        QTRY_VERIFY_WITH_TIMEOUT(opening->done, 5000);
        QVERIFY(!m_panel->hasOpenArtifact());
        QVERIFY(!m_panel->isLoading());
        QVERIFY(!m_panel->isShown());
    }

    void boundArtifactsOpenWithASessionOnlyWhenTheirsToSave_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("session");
        QTest::newRow("created csv") << "csv" << int(BoundArtifactRole::Created) << true;
        QTest::newRow("derived markdown") << "markdown" << int(BoundArtifactRole::Derived) << true;
        QTest::newRow("referenced markdown")
            << "markdown" << int(BoundArtifactRole::Referenced) << false;
        QTest::newRow("created xlsx") << "xlsx" << int(BoundArtifactRole::Created) << false;
    }
    void boundArtifactsOpenWithASessionOnlyWhenTheirsToSave()
    {
        QFETCH(QString, kind);
        QFETCH(int, role);
        QFETCH(bool, session);
        const QByteArray body = kind == QLatin1String("xlsx")
                                    ? StoredZip::workbook({{u"S"_s, "<row r=\"1\"><c r=\"A1\">"
                                                                    "<v>1</v></c></row>"}})
                                    : QByteArray("a,b\n1,2");
        m.fake().on("GET", u"/files/doc"_s, Reply::bytes(body));
        m.fake().on("POST", u"/documents/d%2F9/write-lease"_s, panelLeaseReply("t9"));
        m_panel->openFromBoundArtifact(
            BoundArtifact(
                BoundArtifact::Fields{.artifactId = u"d/9"_s,
                                      .kind = kind,
                                      .fileName = u"doc"_s,
                                      .role = static_cast<BoundArtifactRole>(role),
                                      .downloadUrl = m.fake().url(u"/files/doc"_s).toString()}),
            u"c1"_s);
        QTRY_VERIFY_WITH_TIMEOUT(m_panel->openRecord() && m_panel->openRecord()->artifact, 5000);
        QCOMPARE(m_panel->openRecord()->artifact->kind(), kind);
        QCOMPARE(m_panel->openRecord()->canSaveToSource(), session);
        QCOMPARE(m_panel->editSession() != nullptr, session);
        if (session) {
            // The id goes into the path as one encoded segment.
            QCOMPARE(m_panel->openRecord()->saveUrl(),
                     std::optional(u"/documents/d%2F9/content"_s));
            QTRY_COMPARE_WITH_TIMEOUT(m_panel->editSession()->leaseToken, std::optional(u"t9"_s),
                                      5000);
        }
    }

    // Nobody awaits the open of a bound document: a failed fetch ends the load with its text in
    // the panel and goes no further.
    void aFailedBoundOpenEndsTheLoadWithItsError_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("empty");
        QTest::newRow("server error") << 500 << false;
        QTest::newRow("empty body") << 200 << true;
    }
    void aFailedBoundOpenEndsTheLoadWithItsError()
    {
        QFETCH(int, status);
        QFETCH(bool, empty);
        m.fake().on("GET", u"/files/gone.md"_s,
                    Reply::bytes(empty ? QByteArray() : QByteArray("broken"), status));
        m_panel->openFromBoundArtifact(
            BoundArtifact(
                BoundArtifact::Fields{.artifactId = u"g1"_s,
                                      .kind = u"markdown"_s,
                                      .fileName = u"gone.md"_s,
                                      .downloadUrl = m.fake().url(u"/files/gone.md"_s).toString()}),
            u"c1"_s);
        QVERIFY(m_panel->isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(!m_panel->isLoading(), 5000);
        QVERIFY(!m_panel->hasOpenArtifact());
        QVERIFY(!m_panel->errorText().isEmpty());
        QVERIFY(m_panel->isShown());
    }

    void closingGivesTheLeaseBackOnce()
    {
        openSaveableBrief();
        m_panel->close();
        QTRY_COMPARE_WITH_TIMEOUT(m.fake().count("DELETE", u"/documents/d1/write-lease"_s), 1,
                                  5000);
        QVERIFY(ClientWaits::roundTrip(m.fake()));
        const auto deletes = m.fake().requestsTo("DELETE", u"/documents/d1/write-lease"_s);
        QCOMPARE(deletes.size(), 1);
        QCOMPARE(deletes.first().header("X-Lease-Token"), QByteArray("t1"));
        QCOMPARE(m_timers->running(), 0);
        QVERIFY(!m_panel->editSession());
    }

    void aLeaseGrantedAfterItsDocumentWasReplacedIsReleased()
    {
        m.fake().on("GET", u"/files/Brief.md"_s, Reply::bytes("# Brief"));
        m.fake().on("GET", u"/files/other.md"_s, Reply::bytes("other"));
        m.fake().on("POST", u"/documents/d1/write-lease"_s,
                    panelLeaseReply("t-late").withDelay(std::chrono::milliseconds(300)));
        m.fake().on("DELETE", u"/documents/d1/write-lease"_s, Reply::empty(204));
        TestAwait::awaitTask(m_panel->openFromUrl(
            m.fake().url(u"/files/Brief.md"_s).toString(), std::nullopt, DocumentFormat::markdown,
            ArtifactOpenOptions{.backendArtifactId = u"d1"_s,
                                .saveUrl = u"/documents/d1/content"_s}));
        QVERIFY(m_panel->editSession() && m_panel->editSession()->isPreparing());
        TestAwait::awaitTask(m_panel->openFromUrl(m.fake().url(u"/files/other.md"_s).toString(),
                                                  std::nullopt, std::nullopt));
        QTRY_COMPARE_WITH_TIMEOUT(m.fake().count("DELETE", u"/documents/d1/write-lease"_s), 1,
                                  5000);
        QCOMPARE(m.fake()
                     .requestsTo("DELETE", u"/documents/d1/write-lease"_s)
                     .first()
                     .header("X-Lease-Token"),
                 QByteArray("t-late"));
        QVERIFY(!m_panel->editSession());
        QCOMPARE(m_timers->running(), 0);
        QCOMPARE(panelBufferText(*m_panel), u"other"_s);
    }

    void aRenewalAnswered409LocksTheDocument()
    {
        openSaveableBrief();
        m.fake().on("POST", u"/documents/d1/write-lease"_s,
                    Reply::json({{"message", "Ana is editing this document."}}, 409));
        auto buffer = std::dynamic_pointer_cast<MarkdownBuffer>(m_panel->openRecord()->artifact);
        buffer->setText(u"# Brief, edited"_s);
        m_timers->advance(m.clock(), ArtifactPanelController::kLeaseRenewalPeriod);
        QTRY_VERIFY_WITH_TIMEOUT(m_panel->editSession()->isLocked(), 5000);
        QCOMPARE(m_panel->editSession()->lockedMessage,
                 std::optional(u"Ana is editing this document."_s));
        QCOMPARE(m_panel->editSession()->leaseToken, std::nullopt);
        QCOMPARE(m_timers->running(), 0);
        QVERIFY(buffer->isDirty());
        QCOMPARE(buffer->text(), u"# Brief, edited"_s);
        // Lost stays lost: nothing asks again.
        m_timers->advance(m.clock(), ArtifactPanelController::kLeaseRenewalPeriod * 2);
        QVERIFY(ClientWaits::roundTrip(m.fake()));
        QCOMPARE(m.fake().count("POST", u"/documents/d1/write-lease"_s), 2);
    }

    void aFailedRenewalIsRetriedEvery120Seconds()
    {
        openSaveableBrief();
        bool down = true;
        m.fake().on("POST", u"/documents/d1/write-lease"_s,
                    [&down](const FakeService::RecordedRequest&) {
                        return down ? Reply::reset() : panelLeaseReply("t2");
                    });
        const auto failures = [this] {
            return LoopbackTest::linesStartingWith(
                       consoleLines(), u"[ArtifactPanel] write-lease renewal failed: "_s)
                .size();
        };
        m_timers->advance(m.clock(), ArtifactPanelController::kLeaseRenewalPeriod);
        QTRY_COMPARE_WITH_TIMEOUT(failures(), 1, 5000);
        const int asked = m.fake().count("POST", u"/documents/d1/write-lease"_s);

        m_timers->advance(m.clock(), std::chrono::seconds(119));
        QVERIFY(ClientWaits::roundTrip(m.fake()));
        QCOMPARE(m.fake().count("POST", u"/documents/d1/write-lease"_s), asked);
        m_timers->advance(m.clock(), std::chrono::seconds(1));
        QTRY_COMPARE_WITH_TIMEOUT(failures(), 2, 5000);
        QVERIFY(m.fake().count("POST", u"/documents/d1/write-lease"_s) > asked);

        down = false;
        m_timers->advance(m.clock(), std::chrono::seconds(120));
        QTRY_COMPARE_WITH_TIMEOUT(m_panel->editSession()->leaseToken, std::optional(u"t2"_s), 5000);
        // Renewed: only the 50-minute renewal runs on.
        QCOMPARE(m_timers->running(), 1);
        QCOMPARE(failures(), 2);
    }

    void aSaveSendsTheExpectedHashAndAdoptsTheReturnedOne()
    {
        openSaveableBrief();
        m.fake().on("PUT", u"/documents/d1/content"_s,
                    QList<Reply>{Reply::json({{"data", {{"contentHash", "h1"}}}}),
                                 Reply::json({{"message", "Someone saved a newer version."}}, 409),
                                 Reply::json({{"data", Json::object()}})});
        auto buffer = std::dynamic_pointer_cast<MarkdownBuffer>(m_panel->openRecord()->artifact);
        buffer->setText(u"# Brief v2"_s);
        TestAwait::awaitTask(m_panel->saveToSource());
        QVERIFY(!buffer->isDirty());
        QCOMPARE(buffer->originalBytes(), std::optional<QByteArray>("# Brief v2"));
        QCOMPARE(m_panel->editSession()->contentHash, std::optional(u"h1"_s));

        buffer->setText(u"# Brief v3"_s);
        QCOMPARE(panelFailureOf(m_panel->saveToSource()), u"Someone saved a newer version."_s);
        QVERIFY(buffer->isDirty());
        QCOMPARE(buffer->text(), u"# Brief v3"_s);
        QCOMPARE(m_panel->errorText(), u"Someone saved a newer version."_s);
        QVERIFY(!m_panel->isSaving());

        TestAwait::awaitTask(m_panel->saveToSource());
        const auto puts = m.fake().requestsTo("PUT", u"/documents/d1/content"_s);
        QCOMPARE(puts.size(), 3);
        QCOMPARE(puts.at(0).header("X-Expected-Hash"), QByteArray("h0"));
        QCOMPARE(puts.at(0).header("X-Lease-Token"), QByteArray("t1"));
        QCOMPARE(puts.at(0).header("Content-Type"), QByteArray("text/markdown"));
        QCOMPARE(puts.at(0).body, QByteArray("# Brief v2"));
        // The refused save changed nothing: the next one still expects h1.
        QCOMPARE(puts.at(1).header("X-Expected-Hash"), QByteArray("h1"));
        QCOMPARE(puts.at(2).header("X-Expected-Hash"), QByteArray("h1"));
        // A reply without a hash keeps the one the edit had.
        QCOMPARE(m_panel->editSession()->contentHash, std::optional(u"h1"_s));
        QVERIFY(!buffer->isDirty());
    }

    void aStaleSaveRaisesItsOwnType()
    {
        openSaveableBrief();
        m.fake().on("PUT", u"/documents/d1/content"_s, Reply::empty(409));
        bool stale = false;
        try {
            TestAwait::awaitTask(m_panel->saveToSource());
        } catch (const StaleDocumentException& error) {
            stale =
                error.message() == u"This document changed elsewhere. Refresh to see the latest."_s;
        }
        QVERIFY(stale);
    }

    void saveAsNewUploadsACopyAndLeavesNoTemporaryFile()
    {
        m.fake().on("GET", u"/files/Brief.md"_s, Reply::bytes("# Brief"));
        m.fake().on(
            "POST", u"/upload/multiple"_s,
            QList<Reply>{Reply::json({{"files", {{{"id", "f1"}, {"url", "https://s/f1"}}}}}),
                         Reply::json({{"message", "Storage is full."}}, 507)});
        TestAwait::awaitTask(m_panel->openFromUrl(m.fake().url(u"/files/Brief.md"_s).toString(),
                                                  std::nullopt, std::nullopt));
        QCOMPARE(TestAwait::awaitTask(m_panel->saveAsNewDocument()), u"Brief (copy).md"_s);
        const auto uploads = m.fake().requestsTo("POST", u"/upload/multiple"_s);
        QCOMPARE(uploads.size(), 1);
        QVERIFY(uploads.first().body.contains("filename=\"Brief (copy).md\""));
        QVERIFY(uploads.first().body.contains("Content-Type: text/markdown"));
        QVERIFY(uploads.first().body.contains("# Brief"));
        const QDir folder(ArtifactPanelController::saveAsNewFolder());
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList{});

        QVERIFY(!panelFailureOf(m_panel->saveAsNewDocument()).isEmpty());
        QCOMPARE(folder.entryList(QDir::Files | QDir::Hidden), QStringList{});

        m_panel->close();
        QCOMPARE(panelFailureOf(m_panel->saveAsNewDocument()), u"No document is open."_s);
    }

    void theBearerTokenStaysWithTheServiceHost()
    {
        FakeService outsider;
        QVERIFY(outsider.listen());
        outsider.on("GET", u"/files/x.md"_s, Reply::bytes("outside"));
        m.fake().on("GET", u"/documents/x/content"_s, Reply::bytes("inside"));
        // Same host name, another port: another origin.
        TestAwait::awaitTask(m_panel->openFromUrl(outsider.url(u"/files/x.md"_s).toString(),
                                                  std::nullopt, std::nullopt));
        TestAwait::awaitTask(m_panel->openFromUrl(u"/documents/x/content"_s, std::nullopt,
                                                  DocumentFormat::markdown));
        QCOMPARE(outsider.requests().size(), 1);
        QVERIFY(!outsider.requests().first().hasHeader("Authorization"));
        QCOMPARE(
            m.fake().requestsTo("GET", u"/documents/x/content"_s).first().header("Authorization"),
            QByteArray("Bearer panel-access"));
        QCOMPARE(panelBufferText(*m_panel), u"inside"_s);
    }

    void spreadsheetsAreReadOffTheInterfaceThread()
    {
        m.fake().on("GET", u"/files/book.xlsx"_s,
                    Reply::bytes(StoredZip::workbook({{u"Data"_s, "<row r=\"1\"><c r=\"A1\">"
                                                                  "<v>7</v></c></row>"}})));
        m.fake().on(
            "GET", u"/files/huge.xlsx"_s,
            Reply::bytes(StoredZip::workbook(
                {{u"Big"_s, "<row r=\"1048576\"><c r=\"XFD1048576\"><v>1</v></c></row>"}})));
        TestAwait::awaitTask(m_panel->openFromUrl(m.fake().url(u"/files/book.xlsx"_s).toString(),
                                                  std::nullopt, std::nullopt));
        const auto book = std::dynamic_pointer_cast<XlsxBuffer>(m_panel->openRecord()->artifact);
        QVERIFY(book);
        QCOMPARE(book->headersFor(u"Data"_s), QStringList{u"7"_s});

        QVERIFY(!panelFailureOf(m_panel->openFromUrl(m.fake().url(u"/files/huge.xlsx"_s).toString(),
                                                     std::nullopt, std::nullopt))
                     .isEmpty());
        QVERIFY(!m_panel->isLoading());
        QVERIFY(!m_panel->errorText().isEmpty());
    }

    void mediaOpensAViewerWithoutFetching()
    {
        TestAwait::awaitTask(
            m_panel->openFromUrl(u"https://files.example/r.pdf"_s, std::nullopt, std::nullopt));
        QVERIFY(qobject_cast<PdfArtifact*>(m_panel->openRecord()->artifact.get()));
        QCOMPARE(m_panel->openRecord()->artifact->fingerprint(),
                 u"pdf:https://files.example/r.pdf"_s);
        QCOMPARE(panelFailureOf(m_panel->openFromUrl(u"https://files.example/d.sorel.html"_s,
                                                     std::nullopt, std::nullopt)),
                 u"Deck artifacts require a backend id to open."_s);
        QCOMPARE(m.fake().requests().size(), 0);
    }

    // Whatever the format, the panel opens web addresses and, for what it fetches itself, paths
    // on the service; media go to a player unfetched and need a web address. Anything else
    // ends in the error state, with no viewer built and nothing fetched.
    void addressesOutsideTheWebOpenNothing_data()
    {
        QTest::addColumn<QString>("url");
        // The format the caller names; -1 for none (the panel tells it from the address).
        QTest::addColumn<int>("hint");
        const auto Hint = [](std::optional<DocumentFormat> format = std::nullopt) {
            return format ? int(*format) : -1;
        };
        QTest::newRow("lavfi filter graph as audio")
            << u"av://lavfi:sine=d=0.2,ametadata=mode=print:file=/tmp/.bashrc"_s
            << Hint(DocumentFormat::audio);
        QTest::newRow("lavfi scheme, format from the name")
            << u"lavfi://sine/briefing.mp3"_s << Hint();
        QTest::newRow("file address as video")
            << u"file:///home/u/clip.mp4"_s << Hint(DocumentFormat::video);
        QTest::newRow("file address as an image") << u"file:///home/u/a.png"_s << Hint();
        QTest::newRow("file address as a PDF") << u"file:///home/u/r.pdf"_s << Hint();
        QTest::newRow("file address as markdown")
            << u"file:///home/u/.ssh/id_rsa"_s << Hint(DocumentFormat::markdown);
        QTest::newRow("edit list as audio")
            << u"edl:///etc/passwd,0,1"_s << Hint(DocumentFormat::audio);
        QTest::newRow("bytes in the address as csv")
            << u"memory://a,b"_s << Hint(DocumentFormat::csv);
        QTest::newRow("relative path as audio") << u"briefing.mp3"_s << Hint();
        QTest::newRow("service path as video")
            << u"/files/clip.mp4"_s << Hint(DocumentFormat::video);
    }
    void addressesOutsideTheWebOpenNothing()
    {
        QFETCH(QString, url);
        QFETCH(int, hint);
        std::optional<DocumentFormat> format;
        if (hint >= 0) {
            format = DocumentFormat(hint);
        }
        QVERIFY(!panelFailureOf(m_panel->openFromUrl(url, u"briefing.mp3"_s, format)).isEmpty());
        QVERIFY(!m_panel->isLoading());
        QVERIFY(!m_panel->openRecord());
        QCOMPARE(m_panel->errorText(), u"This file's address can't be opened here."_s);
        QCOMPARE(m.fake().requests().size(), 0);
    }

    // The same through a bound artifact of a chat reply, which the chat opens by itself.
    void aBoundArtifactOutsideTheWebOpensNothing()
    {
        m_panel->openFromBoundArtifact(
            BoundArtifact(BoundArtifact::Fields{
                .artifactId = u"a1"_s,
                .kind = u"audio"_s,
                .fileName = u"briefing.mp3"_s,
                .downloadUrl = u"av://lavfi:sine=d=0.2,ametadata=mode=print:file=/tmp/.bashrc"_s}),
            u"c1"_s);
        QTRY_COMPARE(m_panel->errorText(), u"This file's address can't be opened here."_s);
        QVERIFY(!m_panel->openRecord());
    }

    void discardRestoresTheCleanTextAndKeepsTheLease()
    {
        openSaveableBrief();
        const QString id = m_panel->openRecord()->id;
        auto buffer = std::dynamic_pointer_cast<MarkdownBuffer>(m_panel->openRecord()->artifact);
        buffer->setText(u"scratch"_s);
        m_panel->discardChanges();
        QCOMPARE(panelBufferText(*m_panel), u"# Brief"_s);
        QCOMPARE(m_panel->openRecord()->id, id);
        QVERIFY(!m_panel->openRecord()->buffer->isDirty());
        QVERIFY(m_panel->editSession()->isHeld());
        QCOMPARE(m.fake().count("DELETE", u"/documents/d1/write-lease"_s), 0);
    }

    void csvExportsAsItsMarkdownTable()
    {
        QString offered;
        QByteArray written;
        const QString target = QDir::temp().filePath(u"keld-export-test.md"_s);
        ArtifactIO::setSaveFileDialog(
            [&offered,
             target](ArtifactIO::SaveFileRequest request) -> QCoro::Task<std::optional<QString>> {
                offered = request.suggestedName + u"|"_s + request.extension;
                co_return target;
            });
        m_panel->openFromBytes("a,b\n1,2", u"Table.csv"_s);
        QCOMPARE(TestAwait::awaitTask(m_panel->exportAs(DocumentFormat::markdown)),
                 std::optional(target));
        ArtifactIO::setSaveFileDialog({});
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("| a | b |\n| --- | --- |\n| 1 | 2 |\n"));
        file.close();
        file.remove();
        QCOMPARE(offered, u"Table.md|md"_s);
    }
};

KELD_TEST(TestArtifactPanelController);
#include "tst_artifact_panel_controller.moc"
