#include "support/test_registry.h"

#include "utils/download_file_names.h"
#include "utils/external_link_policy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestDownloadFileNames final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void safeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "photo.png" << true;
        QTest::newRow("leading dot") << ".hidden" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("two dots") << ".." << false;
        QTest::newRow("parent step") << "../x" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("drive or stream colon") << "C:evil" << false;
        QTest::newRow("control character") << "a\nb" << false;
    }

    void safeNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(DownloadFileNames::isSafeName(name), safe);
    }

    void takenNamesAreNumbered()
    {
        QCOMPARE(DownloadFileNames::numberedName(QStringLiteral("report.pdf"), 2),
                 QStringLiteral("report (2).pdf"));
        QCOMPARE(DownloadFileNames::numberedName(QStringLiteral("archive.tar.gz"), 1),
                 QStringLiteral("archive.tar (1).gz"));
        QCOMPARE(DownloadFileNames::numberedName(QStringLiteral(".bashrc"), 1),
                 QStringLiteral(".bashrc (1)"));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const QString& expected :
             {QStringLiteral("a.png"), QStringLiteral("a (1).png"), QStringLiteral("a (2).png")}) {
            std::unique_ptr<QFile> file =
                DownloadFileNames::createUnique(dir.path(), QStringLiteral("a.png"));
            QVERIFY(file);
            QCOMPARE(QFileInfo(file->fileName()).fileName(), expected);
            file->write("x");
        }
        QVERIFY(!DownloadFileNames::createUnique(dir.path(), QStringLiteral("../a.png")));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 3);
    }

    void channelLinks_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://instagram.com/brunch" << true;
        QTest::newRow("http without host") << "http:///x" << false;
        QTest::newRow("instagram app") << "instagram://user?username=brunch" << true;
        QTest::newRow("fb app") << "fb://page/123" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("windows settings") << "ms-settings:privacy" << false;
        QTest::newRow("smb share") << "smb://host/share" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("mailto is no channel") << "mailto:a@b.c" << false;
        QTest::newRow("bare app scheme") << "twitter:" << false;
    }

    void channelLinks()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(ExternalLinkPolicy::isAllowedChannelLink(url), allowed);
    }
};

KELD_TEST(TestDownloadFileNames);
#include "tst_download_file_names.moc"
