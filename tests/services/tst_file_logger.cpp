#include "support/test_registry.h"

#include "services/stores/file_logger.h"
#include "services/stores/hive_bootstrap.h"
#include "utils/clock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Readable and writable by the owner, nothing for the group or others.
bool fileLoggerReadableByOwnerOnly(const QString& path)
{
    const auto permissions = QFile::permissions(path);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (permissions & others) == 0 && (permissions & QFileDevice::ReadOwner) &&
           (permissions & QFileDevice::WriteOwner);
}

QString readFileLoggerLog()
{
    QFile file(FileLogger::getLogFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

qint64 localMicros(int hour, int minute, int second, int micros)
{
    const QDateTime local(QDate(2024, 5, 1), QTime(hour, minute, second), Qt::LocalTime);
    return local.toMSecsSinceEpoch() * 1000 + micros;
}

} // namespace

class TestFileLogger final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_documents = m_dir->filePath(QStringLiteral("Documents"));
        HiveBootstrap::setDocumentsFolderForTesting(m_documents);
    }

    void cleanup()
    {
        FileLogger::setSizeCapForTesting(0);
        Clock::setOverride({});
        HiveBootstrap::setDocumentsFolderForTesting(QString());
    }

    void firstLineCreatesTheFolder()
    {
        const auto folder = m_documents + QLatin1Char('/') + HiveBootstrap::subdirectory();
        QVERIFY(!QFileInfo::exists(m_documents));
        FileLogger::log(QStringLiteral("msg"));
        QCOMPARE(FileLogger::getLogFilePath(), folder + QStringLiteral("/http_logs.txt"));
        QVERIFY(QFileInfo(FileLogger::getLogFilePath()).isFile());
        static const QRegularExpression line(QStringLiteral(
            "^\\[\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(\\d{3})?\\] msg$"));
        const auto content = readFileLoggerLog();
        QVERIFY(content.endsWith(QLatin1Char('\n')));
        QVERIFY2(line.match(content.chopped(1)).hasMatch(), qPrintable(content));
    }

    void entryFormat_data()
    {
        QTest::addColumn<qint64>("now");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole milliseconds: three digits")
            << localMicros(10, 20, 30, 123000) << QStringLiteral("[REQUEST] GET /x")
            << QStringLiteral("[2024-05-01T10:20:30.123] [REQUEST] GET /x\n");
        QTest::newRow("microseconds: six digits")
            << localMicros(9, 5, 7, 4056) << QStringLiteral("[LIFECYCLE] resumed")
            << QStringLiteral("[2024-05-01T09:05:07.004056] [LIFECYCLE] resumed\n");
        QTest::newRow("line breaks span lines, UTF-8 kept")
            << localMicros(23, 59, 59, 0) << QStringLiteral("first\nsecond ✓ 🚀")
            << QStringLiteral("[2024-05-01T23:59:59.000] first\nsecond ✓ 🚀\n");
    }

    void entryFormat()
    {
        QFETCH(qint64, now);
        QFETCH(QString, message);
        QFETCH(QString, expected);
        Clock::setOverride([now] { return now; });
        FileLogger::log(message);
        QCOMPARE(readFileLoggerLog(), expected);
    }

    void appendsToWhatIsThere()
    {
        Clock::setOverride([] { return localMicros(8, 0, 0, 0); });
        FileLogger::log(QStringLiteral("one"));
        FileLogger::resetForTesting();
        FileLogger::log(QStringLiteral("two"));
        QCOMPARE(readFileLoggerLog(), QStringLiteral("[2024-05-01T08:00:00.000] one\n"
                                                     "[2024-05-01T08:00:00.000] two\n"));
    }

    void fileSystemErrorMakesTheNextCallResolveAgain()
    {
        Clock::setOverride([] { return localMicros(8, 0, 0, 0); });
        FileLogger::log(QStringLiteral("before"));
        const auto folder = QFileInfo(FileLogger::getLogFilePath()).absolutePath();
        QVERIFY(QDir(folder).removeRecursively());

        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral(
                                 "^\\[FileLogger\\] write failed, will re-resolve path: .+")));
        FileLogger::log(QStringLiteral("lost"));
        QVERIFY(!QFileInfo::exists(folder));

        FileLogger::log(QStringLiteral("after"));
        QCOMPARE(readFileLoggerLog(), QStringLiteral("[2024-05-01T08:00:00.000] after\n"));
    }

    void unwritableLocationNeverFailsTheCaller()
    {
        const auto blocked = m_dir->filePath(QStringLiteral("blocked"));
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        HiveBootstrap::setDocumentsFolderForTesting(blocked);
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral(
                                 "^\\[FileLogger\\] write failed, will re-resolve path: .+")));
        FileLogger::log(QStringLiteral("nowhere to go"));
        QCOMPARE(QFileInfo(blocked).size(), 0);
    }

    void logIsReadableByItsOwnerOnly_data()
    {
        QTest::addColumn<bool>("existedWide");
        QTest::newRow("created by the first line") << false;
        QTest::newRow("world-readable file of an older run is narrowed") << true;
    }

    void logIsReadableByItsOwnerOnly()
    {
        QFETCH(bool, existedWide);
        const auto path = FileLogger::getLogFilePath();
        if (existedWide) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[2024-05-01T08:00:00.000] old\n");
            file.close();
            QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup |
                                                    QFileDevice::ReadOther));
            FileLogger::resetForTesting();
        }
        FileLogger::log(QStringLiteral("msg"));
        QVERIFY(fileLoggerReadableByOwnerOnly(path));
        QCOMPARE(readFileLoggerLog().contains(QStringLiteral("] old\n")), existedWide);
    }

    void rotatesAtTheCapKeepingOnePreviousFile()
    {
        Clock::setOverride([] { return localMicros(8, 0, 0, 0); });
        // Each entry is "[2024-05-01T08:00:00.000] line NN\n": 35 bytes; three fit in 120.
        FileLogger::setSizeCapForTesting(120);
        for (int i = 0; i < 10; ++i) {
            FileLogger::log(QStringLiteral("line %1").arg(i, 2, 10, QLatin1Char('0')));
        }
        const auto path = FileLogger::getLogFilePath();
        const auto previous =
            QFileInfo(path).absolutePath() + QLatin1Char('/') + FileLogger::previousFileName();
        const auto entries = [](std::initializer_list<int> numbers) {
            QString text;
            for (const int n : numbers) {
                text += QStringLiteral("[2024-05-01T08:00:00.000] line %1\n")
                            .arg(n, 2, 10, QLatin1Char('0'));
            }
            return text;
        };
        QCOMPARE(readFileLoggerLog(), entries({9}));
        QFile kept(previous);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(kept.readAll()), entries({6, 7, 8}));
        QVERIFY(fileLoggerReadableByOwnerOnly(previous));
        QCOMPARE(QDir(QFileInfo(path).absolutePath())
                     .entryList({QStringLiteral("http_logs*")}, QDir::Files),
                 (QStringList{QStringLiteral("http_logs.1.txt"), QStringLiteral("http_logs.txt")}));
    }

    void entryLargerThanTheCapIsWrittenWhole()
    {
        Clock::setOverride([] { return localMicros(8, 0, 0, 0); });
        FileLogger::setSizeCapForTesting(64);
        FileLogger::log(QStringLiteral("small"));
        const QString big(200, QLatin1Char('x'));
        FileLogger::log(big);
        QCOMPARE(readFileLoggerLog(),
                 QStringLiteral("[2024-05-01T08:00:00.000] ") + big + QLatin1Char('\n'));
        FileLogger::log(QStringLiteral("next"));
        QCOMPARE(readFileLoggerLog(), QStringLiteral("[2024-05-01T08:00:00.000] next\n"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_documents;
};

KELD_TEST(TestFileLogger);
#include "tst_file_logger.moc"
