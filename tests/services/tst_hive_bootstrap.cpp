#include "support/test_registry.h"

#include "config/brand_config.h"
#include "config/env_config.h"
#include "services/stores/file_logger.h"
#include "services/stores/hive_bootstrap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <exception>
#include <memory>

namespace {

QStringList g_storeLines;
QtMessageHandler g_previousHandler = nullptr;

void captureStoreLines(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (context.category && qstrcmp(context.category, "keld.store") == 0) {
        g_storeLines.append(text);
    }
    if (g_previousHandler) {
        g_previousHandler(type, context, text);
    }
}

struct Started {
    bool done = false;
    std::exception_ptr error;
};

QCoro::Task<void> startInto(std::shared_ptr<Started> out)
{
    try {
        co_await HiveBootstrap::ensureInitialized();
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}

std::shared_ptr<Started> start()
{
    auto out = std::make_shared<Started>();
    startInto(out);
    return out;
}

bool writeHiveFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

// The messages of the log file, without their time stamps.
QStringList logMessages()
{
    QFile file(FileLogger::getLogFilePath());
    QStringList messages;
    if (!file.open(QIODevice::ReadOnly)) {
        return messages;
    }
    static const QRegularExpression stamp(QStringLiteral("^\\[[^\\]]+\\] "));
    for (const auto& line :
         QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        messages.append(QString(line).remove(stamp));
    }
    return messages;
}

QString migratedLogLine(const QString& box)
{
    return QStringLiteral("[HiveBootstrap] migrated box \"") + box + QStringLiteral("\" into ") +
           HiveBootstrap::subdirectory();
}

QString migratedDebugLine(const QString& box)
{
    return QStringLiteral("[HiveBootstrap] migrated \"") + box + QStringLiteral("\" into ") +
           HiveBootstrap::subdirectory();
}

} // namespace

class TestHiveBootstrap final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_documents = m_dir->filePath(QStringLiteral("Documents"));
        QVERIFY(QDir().mkpath(m_documents));
        HiveBootstrap::setDocumentsFolderForTesting(m_documents);
        HiveBootstrap::resetForTesting();
        g_storeLines.clear();
        g_previousHandler = qInstallMessageHandler(captureStoreLines);
    }

    void cleanup()
    {
        qInstallMessageHandler(g_previousHandler);
        HiveBootstrap::resetForTesting();
        HiveBootstrap::setDocumentsFolderForTesting(QString());
    }

    void dataFolderIsNamedAfterBrandAndEnvironment()
    {
        const auto previous = EnvConfig::environment();
        const auto restore = qScopeGuard([&] { EnvConfig::setEnvironmentForTesting(previous); });
        EnvConfig::setEnvironmentForTesting(Environment::production);
        QCOMPARE(BrandConfig::brand(), QStringLiteral("quobel"));
        QCOMPARE(HiveBootstrap::subdirectory(), QStringLiteral("keld-quobel-production"));
        QCOMPARE(HiveBootstrap::dataFolder(),
                 m_documents + QStringLiteral("/keld-quobel-production"));
    }

    void concurrentCallersShareOneStart()
    {
        QVERIFY(writeHiveFile(m_documents + QStringLiteral("/widget_cache.hive"), "legacy"));
        const auto first = start();
        const auto second = start();
        QTRY_VERIFY_WITH_TIMEOUT(first->done && second->done, 2000);
        QVERIFY(!first->error);
        QVERIFY(!second->error);
        QVERIFY(HiveBootstrap::isInitialized());
        QVERIFY(QFileInfo(HiveBootstrap::dataFolder()).isDir());
        // The migration ran in one start only.
        QCOMPARE(logMessages(), QStringList{migratedLogLine(QStringLiteral("widget_cache"))});
    }

    void laterCallCompletesAtOnceWithoutTheDisk()
    {
        const auto first = start();
        QTRY_VERIFY_WITH_TIMEOUT(first->done, 2000);
        QVERIFY(!first->error);
        const auto home = HiveBootstrap::dataFolder();
        QVERIFY(QDir(home).removeRecursively());
        QVERIFY(writeHiveFile(m_documents + QStringLiteral("/widget_cache.hive"), "legacy"));

        auto again = HiveBootstrap::ensureInitialized();
        QVERIFY(again.isReady());
        QVERIFY(!QFileInfo::exists(home));
    }

    void failedStartReachesCallersAndNextCallRetries()
    {
        // A file where the documents folder should be: the data folder cannot be made.
        const auto blocked = m_dir->filePath(QStringLiteral("blocked"));
        QVERIFY(writeHiveFile(blocked, "not a folder"));
        HiveBootstrap::setDocumentsFolderForTesting(blocked);
        const auto failed = start();
        QTRY_VERIFY_WITH_TIMEOUT(failed->done, 2000);
        QVERIFY(failed->error);
        QVERIFY(!HiveBootstrap::isInitialized());

        QVERIFY(QFile::remove(blocked));
        QVERIFY(QDir().mkpath(blocked));
        const auto retried = start();
        QTRY_VERIFY_WITH_TIMEOUT(retried->done, 2000);
        QVERIFY(!retried->error);
        QVERIFY(HiveBootstrap::isInitialized());
        QVERIFY(QFileInfo(blocked + QLatin1Char('/') + HiveBootstrap::subdirectory()).isDir());
    }

    void migratesLegacyBoxes_data()
    {
        // Box entries: "name" a legacy or current file, "name/" a folder of the box file name.
        QTest::addColumn<QStringList>("legacy");
        QTest::addColumn<QStringList>("current");
        // Expected content of each box file in the data folder, in the order of the legacy names.
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("migrated");
        QTest::addColumn<QString>("skippedLine");

        const QString absent = QStringLiteral("<absent>");
        QTest::newRow("legacy widget_cache is copied")
            << QStringList{QStringLiteral("widget_cache")} << QStringList{}
            << QStringList{QStringLiteral("legacy widget_cache"), absent, absent}
            << QStringList{QStringLiteral("widget_cache")} << QString();
        QTest::newRow("all three, in order")
            << QStringList{QStringLiteral("desktop_context_buffer"),
                           QStringLiteral("dismissed_widgets"), QStringLiteral("widget_cache")}
            << QStringList{}
            << QStringList{QStringLiteral("legacy widget_cache"),
                           QStringLiteral("legacy dismissed_widgets"),
                           QStringLiteral("legacy desktop_context_buffer")}
            << QStringList{QStringLiteral("widget_cache"), QStringLiteral("dismissed_widgets"),
                           QStringLiteral("desktop_context_buffer")}
            << QString();
        QTest::newRow("data folder copy wins")
            << QStringList{QStringLiteral("widget_cache")}
            << QStringList{QStringLiteral("widget_cache")}
            << QStringList{QStringLiteral("current widget_cache"), absent, absent} << QStringList{}
            << QString();
        QTest::newRow("folder with the box file name is skipped")
            << QStringList{QStringLiteral("dismissed_widgets/"),
                           QStringLiteral("desktop_context_buffer")}
            << QStringList{}
            << QStringList{absent, absent, QStringLiteral("legacy desktop_context_buffer")}
            << QStringList{QStringLiteral("desktop_context_buffer")} << QString();
        QTest::newRow("failed first copy stops the rest")
            << QStringList{QStringLiteral("widget_cache"), QStringLiteral("dismissed_widgets"),
                           QStringLiteral("desktop_context_buffer")}
            << QStringList{QStringLiteral("widget_cache/")}
            << QStringList{QStringLiteral("<folder>"), absent, absent} << QStringList{}
            << QStringLiteral("[HiveBootstrap] legacy migration skipped: ");
    }

    void migratesLegacyBoxes()
    {
        QFETCH(QStringList, legacy);
        QFETCH(QStringList, current);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, migrated);
        QFETCH(QString, skippedLine);

        const auto data = m_documents + QLatin1Char('/') + HiveBootstrap::subdirectory();
        QVERIFY(QDir().mkpath(data));
        const auto place = [](const QString& folder, const QString& entry, const QByteArray& tag) {
            if (entry.endsWith(QLatin1Char('/'))) {
                return QDir().mkpath(folder + QLatin1Char('/') + entry.chopped(1) +
                                     QStringLiteral(".hive"));
            }
            return writeHiveFile(folder + QLatin1Char('/') + entry + QStringLiteral(".hive"),
                                 tag + ' ' + entry.toUtf8());
        };
        for (const auto& entry : legacy) {
            QVERIFY(place(m_documents, entry, "legacy"));
        }
        for (const auto& entry : current) {
            QVERIFY(place(data, entry, "current"));
        }

        const auto started = start();
        QTRY_VERIFY_WITH_TIMEOUT(started->done, 2000);
        QVERIFY(!started->error);
        QVERIFY(HiveBootstrap::isInitialized());

        QStringList found;
        for (const auto& box : HiveBootstrap::legacyBoxNames()) {
            const auto path = data + QLatin1Char('/') + box + QStringLiteral(".hive");
            found.append(QFileInfo(path).isDir() ? QStringLiteral("<folder>")
                                                 : QString::fromUtf8(readFile(path)));
        }
        QCOMPARE(found, expected);

        // Copies, never moves: the old files stay.
        for (const auto& entry : legacy) {
            if (!entry.endsWith(QLatin1Char('/'))) {
                QCOMPARE(readFile(m_documents + QLatin1Char('/') + entry + QStringLiteral(".hive")),
                         QByteArray("legacy ") + entry.toUtf8());
            }
        }

        QStringList logLines;
        QStringList debugLines;
        for (const auto& box : migrated) {
            logLines.append(migratedLogLine(box));
            debugLines.append(migratedDebugLine(box));
        }
        QCOMPARE(logMessages(), logLines);
        QStringList hiveLines = g_storeLines.filter(QStringLiteral("[HiveBootstrap]"));
        if (!skippedLine.isEmpty()) {
            QVERIFY(!hiveLines.isEmpty());
            QVERIFY2(hiveLines.last().startsWith(skippedLine), qPrintable(hiveLines.last()));
            QVERIFY(hiveLines.last().contains(QStringLiteral("\"widget_cache\"")));
            hiveLines.removeLast();
        }
        QCOMPARE(hiveLines, debugLines);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_documents;
};

KELD_TEST(TestHiveBootstrap);
#include "tst_hive_bootstrap.moc"
