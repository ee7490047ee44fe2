#include "support/test_registry.h"

#include "services/domain_service_support.h"

#include "services/artifacts/deck_magazine_io.h"
#include "services/artifacts/write_lease.h"
#include "state/magazine_spec_loader.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace DomainServiceTest;

namespace {

// The error's kind and text: "stale: …", "unavailable: …", "export: …", "error: …".
QCoro::Task<QString> deckMagazineOutcome(std::function<QCoro::Task<QString>()> call)
{
    try {
        co_return co_await call();
    } catch (const StaleDocumentException& error) {
        co_return QStringLiteral("stale: ") + error.message();
    } catch (const DeckExportUnavailableException& error) {
        co_return QStringLiteral("unavailable: ") + error.message();
    } catch (const MagazineExportUnavailableException& error) {
        co_return QStringLiteral("export: ") + error.message();
    } catch (const DeckMagazineError& error) {
        co_return QStringLiteral("error: ") + error.message();
    } catch (const std::exception& error) {
        co_return QStringLiteral("other: ") + QString::fromUtf8(error.what());
    }
}

QString deckMagazineRun(std::function<QCoro::Task<QString>()> call)
{
    return TestAwait::awaitTask(deckMagazineOutcome(std::move(call)));
}

Json deckMagazineDeck()
{
    return Json{{"slides", Json::array()}};
}

QList<Json> deckMagazineOperations()
{
    return {Json{{"op", "move"}}};
}

Json deckMagazineMap()
{
    return Json{{"totalPages", 4.0},
                {"pages", Json::array({{{"index", 1}, {"master", "cover"}}, 3})},
                {"warnings", Json::array({{{"code", "w"}, {"message", "short"}}})}};
}

Json deckMagazineSaved()
{
    return Json{
        {"data",
         {{"boundArtifact", {{"artifactId", "a2"}}}, {"paginationMap", deckMagazineMap()}}}};
}

} // namespace

// The deck and magazine calls: what they send and the typed errors of their failures.
class TestDomainDeckMagazine final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void saveDeck_data()
    {
        QTest::addColumn<bool>("withHash");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("saved with hash")
            << true << 200 << bodyOf({{"data", {{"fileId", "f2"}, {"fingerprint", "h2"}}}})
            << "f2 h2";
        QTest::newRow("saved without hash")
            << false << 200 << bodyOf({{"data", Json::object()}}) << " ";
        QTest::newRow("409 with message")
            << true << 409 << bodyOf({{"message", "Someone saved"}}) << "stale: Someone saved";
        QTest::newRow("409 without body")
            << true << 409 << QByteArray()
            << "stale: This presentation changed elsewhere. Reload to get the latest version.";
        QTest::newRow("500 with error")
            << true << 500 << bodyOf({{"error", "Disk full"}}) << "error: Disk full";
        QTest::newRow("500 without message")
            << true << 500 << QByteArray() << "error: Could not save the presentation.";
        QTest::newRow("no data") << true << 200 << bodyOf({{"status", "success"}})
                                 << "error: Save response missing data.";
        QTest::newRow("data not an object") << true << 200 << bodyOf({{"data", 5}})
                                            << "other: expected an object, found a whole number";
    }

    void saveDeck()
    {
        QFETCH(bool, withHash);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        const QString path = QStringLiteral("/documents/deck/d%2F1");
        fixture.host.fake.on("PUT", path,
                             reply.isEmpty() ? Reply::empty(status)
                                             : Reply::bytes(reply, status, "application/json"));
        const QString got = deckMagazineRun([withHash]() -> QCoro::Task<QString> {
            const std::optional<QString> hash =
                withHash ? std::optional<QString>(QStringLiteral("h1")) : std::nullopt;
            const DeckSaveResult saved =
                co_await DeckMagazineIO::saveDeck(deckMagazineDeck(), hash, QStringLiteral("d/1"));
            co_return saved.fileId + QLatin1Char(' ') + saved.fingerprint;
        });
        QVERIFY2(got.startsWith(outcome), qPrintable(got));
        const auto requests = fixture.host.fake.requestsTo("PUT", path);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().body, QByteArray(R"({"docJson":{"slides":[]}})"));
        QCOMPARE(requests.first().hasHeader("X-Expected-Hash"), withHash);
        if (withHash) {
            QCOMPARE(requests.first().header("X-Expected-Hash"), QByteArray("h1"));
        }
    }

    void exportDeck_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("exported") << 200
                                  << bodyOf({{"data",
                                              {{"downloadUrl", "https://x/f.png"},
                                               {"fileName", "f.png"},
                                               {"mimeType", "image/png"}}}})
                                  << "f.png";
        QTest::newRow("501") << 501 << QByteArray()
                             << "unavailable: That export format is not available right now.";
        QTest::newRow("501 with message")
            << 501 << bodyOf({{"message", "No renderer"}}) << "unavailable: No renderer";
        QTest::newRow("500") << 500 << QByteArray() << "error: Could not export the presentation.";
        QTest::newRow("no data") << 200 << QByteArray("{}")
                                 << "error: Export response missing data.";
    }

    void exportDeck()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        const QString path = QStringLiteral("/documents/deck/d1/export");
        fixture.host.fake.on("POST", path,
                             reply.isEmpty() ? Reply::empty(status)
                                             : Reply::bytes(reply, status, "application/json"));
        const QString got = deckMagazineRun([]() -> QCoro::Task<QString> {
            const DeckExportResult result =
                co_await DeckMagazineIO::exportDeck(QStringLiteral("d1"), QStringLiteral("png"), 2);
            co_return result.fileName;
        });
        QCOMPARE(got, outcome);
        const auto requests = fixture.host.fake.requestsTo("POST", path);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().query.toString(), QStringLiteral("format=png&scale=2"));
        QCOMPARE(requests.first().body, QByteArray());
    }

    void deckVersions()
    {
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        fixture.host.fake.on(
            "GET", QStringLiteral("/documents/d1/versions"),
            Reply::json(
                {{"data", Json::array({{{"artifactId", "v1"}, {"boundAt", "2026-01-02T03:04:05Z"}},
                                       "x",
                                       {{"fileName", "f"}}})}}));
        const QString got = deckMagazineRun([]() -> QCoro::Task<QString> {
            const QList<DeckVersion> versions =
                co_await DeckMagazineIO::listDeckVersions(QStringLiteral("d1"));
            QStringList rows;
            for (const DeckVersion& version : versions) {
                rows.append(version.artifactId + QLatin1Char('@') +
                            QString::number(version.boundAt.toMicrosSinceEpoch()) +
                            (version.boundAt.isUtc() ? QStringLiteral("Z") : QString()));
            }
            co_return rows.join(QLatin1Char(','));
        });
        QCOMPARE(got, QStringLiteral("v1@1767323045000000Z,@0"));
        fixture.host.fake.on("GET", QStringLiteral("/documents/d1/versions"), Reply::json({}, 500));
        QCOMPARE(deckMagazineRun([]() -> QCoro::Task<QString> {
                     co_await DeckMagazineIO::listDeckVersions(QStringLiteral("d1"));
                     co_return QString();
                 }),
                 QStringLiteral("error: Could not load version history."));
    }

    void magazineEdits_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QByteArray>("body");
        const QByteArray saved = bodyOf(deckMagazineSaved());
        QTest::newRow("edit")
            << "edit" << 200 << saved << "a2 4 1 recto 0 w"
            << QByteArray(R"({"operations":[{"op":"move"}],"expectedFingerprint":"f1"})");
        QTest::newRow("retheme without values")
            << "retheme" << 200 << saved << "a2 4 1 recto 0 w" << QByteArray("{}");
        QTest::newRow("edit 409")
            << "edit" << 409 << QByteArray()
            << "stale: This issue changed elsewhere. Reload to get the latest "
               "version."
            << QByteArray(R"({"operations":[{"op":"move"}],"expectedFingerprint":"f1"})");
        QTest::newRow("retheme 409") << "retheme" << 409 << bodyOf({{"message", "Changed"}})
                                     << "stale: Changed" << QByteArray("{}");
        QTest::newRow("retheme 500") << "retheme" << 500 << QByteArray()
                                     << "error: Could not re-theme this issue." << QByteArray("{}");
        QTest::newRow("edit 500")
            << "edit" << 500 << QByteArray() << "error: Could not save that change."
            << QByteArray(R"({"operations":[{"op":"move"}],"expectedFingerprint":"f1"})");
        QTest::newRow("retheme without map")
            << "retheme" << 200 << bodyOf({{"data", {{"boundArtifact", {{"artifactId", "a"}}}}}})
            << "error: Magazine response missing boundArtifact/paginationMap." << QByteArray("{}");
        QTest::newRow("retheme no data")
            << "retheme" << 200 << QByteArray("{}") << "error: Retheme response missing data."
            << QByteArray("{}");
    }

    void magazineEdits()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        QFETCH(QByteArray, body);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        const QString path = QStringLiteral("/documents/magazine/m1/") + operation;
        fixture.host.fake.on("POST", path,
                             reply.isEmpty() ? Reply::empty(status)
                                             : Reply::bytes(reply, status, "application/json"));
        const QString got = deckMagazineRun([operation]() -> QCoro::Task<QString> {
            std::optional<MagazineSaveResult> saved;
            if (operation == QLatin1String("edit")) {
                const QList<Json> operations = deckMagazineOperations();
                saved = co_await DeckMagazineIO::editMagazine(QStringLiteral("f1"),
                                                              QStringLiteral("m1"), operations);
            } else {
                saved = co_await DeckMagazineIO::rethemeMagazine(QStringLiteral("m1"));
            }
            const MagazineSaveResult& result = *saved;
            const MagazinePaginationMap& map = result.paginationMap;
            co_return result.boundArtifact.artifactId() + QLatin1Char(' ') +
                QString::number(map.totalPages) + QLatin1Char(' ') +
                QString::number(map.pages.size()) + QLatin1Char(' ') + map.pages.first().side +
                QLatin1Char(' ') + QString::number(map.inventory.slotsTotal) + QLatin1Char(' ') +
                map.warnings.first().code;
        });
        QCOMPARE(got, outcome);
        QCOMPARE(onlyBody(fixture.host.fake, "POST", path), body);
    }

    void magazinePdf_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("pdf") << 200 << QByteArray("%PDF-1.7") << QByteArray("application/pdf")
                             << "bytes: %PDF-1.7";
        QTest::newRow("empty pdf")
            << 200 << QByteArray() << QByteArray("application/pdf") << "bytes: ";
        QTest::newRow("json error as bytes")
            << 500 << QByteArray(R"({"message":"Renderer down"})")
            << QByteArray("application/octet-stream") << "export: Renderer down";
        QTest::newRow("error key") << 502 << QByteArray(R"({"error":"Bad gateway"})")
                                   << QByteArray("application/json") << "export: Bad gateway";
        QTest::newRow("not json")
            << 500 << QByteArray("<html>oops</html>") << QByteArray("text/html")
            << "export: This issue can't be exported to PDF right now. Try again in a moment.";
        QTest::newRow("bad utf-8")
            << 500 << QByteArray("{\"message\":\"\xff\"}") << QByteArray("application/octet-stream")
            << "export: This issue can't be exported to PDF right now. Try again in a moment.";
    }

    void magazinePdf()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, outcome);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        const QString path = QStringLiteral("/documents/magazine/m1/export");
        fixture.host.fake.on("POST", path,
                             reply.isEmpty() ? Reply::empty(status)
                                             : Reply::bytes(reply, status, contentType));
        const QString got = deckMagazineRun([]() -> QCoro::Task<QString> {
            const QByteArray bytes =
                co_await DeckMagazineIO::exportMagazinePdf(QStringLiteral("m1"));
            co_return QStringLiteral("bytes: ") + QString::fromLatin1(bytes);
        });
        QCOMPARE(got, outcome);
        QCOMPARE(onlyBody(fixture.host.fake, "POST", path), QByteArray(R"({"format":"pdf"})"));
    }

    void magazineSpec_data()
    {
        QTest::addColumn<QByteArray>("issue");
        QTest::addColumn<QByteArray>("specDocument");
        QTest::addColumn<QByteArray>("specFile");
        QTest::addColumn<QString>("outcome");
        const QByteArray issue = bodyOf({{"status", "success"},
                                         {"data",
                                          {{"id", "i1"},
                                           {"createdAt", "2026-01-01T00:00:00Z"},
                                           {"metadata", {{"specFileId", "s1"}}}}}});
        const QByteArray spec = bodyOf(
            {{"status", "success"},
             {"data",
              {{"id", "s1"}, {"createdAt", "2026-01-01T00:00:00Z"}, {"documentUrl", "FILE"}}}});
        QTest::newRow("loaded") << issue << spec << QByteArray(R"({"pages":[]})")
                                << "{\"pages\":[]}";
        QTest::newRow("no spec file id")
            << bodyOf({{"status", "success"},
                       {"data",
                        {{"id", "i1"},
                         {"createdAt", "2026-01-01T00:00:00Z"},
                         {"metadata", Json::object()}}}})
            << spec << QByteArray("{}") << "error: Couldn't find this issue's editable content.";
        QTest::newRow("spec without address")
            << issue
            << bodyOf({{"status", "success"},
                       {"data", {{"id", "s1"}, {"createdAt", "2026-01-01T00:00:00Z"}}}})
            << QByteArray("{}") << "error: Couldn't load this issue's editable content.";
        QTest::newRow("spec a list") << issue << spec << QByteArray("[1,2]")
                                     << "error: This issue's saved content looks corrupted.";
        QTest::newRow("spec not json") << issue << spec << QByteArray("not json")
                                       << "error: This issue's saved content looks corrupted.";
    }

    void magazineSpec()
    {
        QFETCH(QByteArray, issue);
        QFETCH(QByteArray, specDocument);
        QFETCH(QByteArray, specFile);
        QFETCH(QString, outcome);
        DomainFixture fixture;
        QVERIFY(fixture.ready());
        specDocument.replace("FILE", fixture.host.fake.baseUrl().toUtf8() + "/files/spec.json");
        fixture.host.fake.on("GET", QStringLiteral("/documents/i1"),
                             Reply::bytes(issue, 200, "application/json"));
        fixture.host.fake.on("GET", QStringLiteral("/documents/s1"),
                             Reply::bytes(specDocument, 200, "application/json"));
        fixture.host.fake.on("GET", QStringLiteral("/files/spec.json"),
                             Reply::bytes(specFile, 200, "application/octet-stream"));
        const QString got = deckMagazineRun([]() -> QCoro::Task<QString> {
            const Json spec = co_await MagazineSpecLoader::fetchMagazineSpec(QStringLiteral("i1"));
            co_return QString::fromStdString(spec.dump());
        });
        QCOMPARE(got, outcome);
        const auto fetches =
            fixture.host.fake.requestsTo("GET", QStringLiteral("/files/spec.json"));
        for (const auto& fetch : fetches) {
            QVERIFY(!fetch.hasHeader("Authorization"));
        }
    }
};

KELD_TEST(TestDomainDeckMagazine);
#include "tst_domain_deck_magazine.moc"
