#include "support/test_registry.h"
#include "tst_dio_client_support.h"

#include "services/artifacts/artifact_io.h"
#include "services/rest/pending_actions/pending_action_detail_api.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace DioTestSupport;
using namespace Qt::Literals::StringLiterals;

// Every name the service suggests follows the download-name rule where it reaches the disk: a
// document's title made a file name and a name offered to the save dialog are made safe (the
// user sees them), and an attachment saved straight into the downloads folder under an unsafe
// name is refused.
class TestDownloadNameSuggestions final : public QObject {
    Q_OBJECT

    Fixture m;

private Q_SLOTS:
    void init()
    {
        m.setUp();
        QVERIFY(m.ok());
        m.storeTokens(u"names-access"_s, u"names-refresh"_s, 48LL * 3600 * 1000);
    }

    void cleanup()
    {
        ArtifactIO::setSaveFileDialog({});
        m.tearDown();
    }

    void documentTitles_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QString>("name");
        QTest::newRow("device title") << u"CON"_s << u"md"_s << u"_CON.md"_s;
        QTest::newRow("device title under a two-part extension")
            << u"nul"_s << u"sorel.html"_s << u"_nul.sorel.html"_s;
        QTest::newRow("disguised extension")
            << u"report\u202Efdp.exe"_s << u"pdf"_s << u"reportfdp.pdf"_s;
        QTest::newRow("plain title unchanged") << u"Q3 plan"_s << u"md"_s << u"Q3 plan.md"_s;
    }

    void documentTitles()
    {
        QFETCH(QString, title);
        QFETCH(QString, extension);
        QFETCH(QString, name);
        QCOMPARE(ArtifactIO::documentFilenameWithExtension(title, extension), name);
    }

    // A deck export's own file name comes from the service and goes to the dialog as it is
    // offered: made safe first.
    void saveDialogIsOfferedASafeName()
    {
        QString offered;
        ArtifactIO::setSaveFileDialog(
            [&offered](ArtifactIO::SaveFileRequest request) -> QCoro::Task<std::optional<QString>> {
                offered = request.suggestedName;
                co_return std::nullopt;
            });
        QVERIFY(!TestAwait::awaitTask(ArtifactIO::saveRawBytesAs("x", u"zip"_s, u"LPT1.zip"_s)));
        QCOMPARE(offered, u"_LPT1.zip"_s);
        QVERIFY(!TestAwait::awaitTask(
            ArtifactIO::saveRawBytesAs("x", u"zip"_s, u"slides\u202Epiz.exe"_s)));
        QCOMPARE(offered, u"slidespiz.exe"_s);
    }

    void attachmentDownloadRefusesAReservedName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("device stem") << u"con.pdf"_s;
        QTest::newRow("disguised extension") << u"menu\u202Efdp.exe"_s;
        QTest::newRow("trailing dot") << u"menu.pdf."_s;
    }

    // An attachment saved straight into the downloads folder under such a name is refused, as
    // every other unsafe name is there: nothing is fetched or written.
    void attachmentDownloadRefusesAReservedName()
    {
        QFETCH(QString, name);
        m.fake().on("GET", u"/files/a"_s, FakeService::Reply::bytes("pdf bytes"));
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        bool refused = false;
        try {
            (void)TestAwait::awaitTask(
                PendingActionDetailApi::download(m.fake().url(u"/files/a"_s), folder.path(), name));
        } catch (const std::exception&) {
            refused = true;
        }
        QVERIFY(refused);
        QCOMPARE(m.fake().count("GET", u"/files/a"_s), 0);
        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
    }
};

KELD_TEST(TestDownloadNameSuggestions);
#include "tst_download_name_suggestions.moc"
