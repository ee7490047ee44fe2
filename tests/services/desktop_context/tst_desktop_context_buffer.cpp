#include "support/test_registry.h"

#include "services/stores/desktop_context_buffer.h"
#include "services/stores/hive_bootstrap.h"
#include "services/stores/key_value_box.h"
#include "support/await_task.h"
#include "support/test_clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <memory>

using TestAwait::awaitTask;

namespace {

DesktopContextEvent bufferEvent(const QString& title, Timestamp capturedAt = Timestamp::now())
{
    return DesktopContextEvent({.clientEventId = title,
                                .capturedAt = capturedAt.toLocal(),
                                .application = QStringLiteral("Editor"),
                                .windowTitle = title,
                                .visibleText = QStringLiteral("text of ") + title});
}

QStringList bufferTitles(const QList<DesktopContextBuffer::Entry>& batch)
{
    QStringList titles;
    for (const auto& [key, event] : batch) {
        titles.append(event.windowTitle());
    }
    return titles;
}

// Writes the texts as entries of the buffer's box directly, as a damaged or older file holds
// them, and answers their keys.
QList<qint64> bufferWriteRaw(const QStringList& texts)
{
    KeyValueBox box;
    if (!box.open(HiveBootstrap::dataFolder(), DesktopContextBuffer::kBoxName)) {
        qFatal("cannot open the buffer's box: %s", qPrintable(box.lastError()));
    }
    QList<qint64> keys;
    for (const QString& text : texts) {
        keys.append(box.appendString(text).value_or(-1));
    }
    return keys;
}

} // namespace

class TestDesktopContextBuffer final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_documents = std::make_unique<QTemporaryDir>();
        QVERIFY(m_documents->isValid());
        HiveBootstrap::setDocumentsFolderForTesting(m_documents->path());
        HiveBootstrap::resetForTesting();
        awaitTask(HiveBootstrap::ensureInitialized());
    }

    void cleanup()
    {
        HiveBootstrap::resetForTesting();
        HiveBootstrap::setDocumentsFolderForTesting(QString());
        m_documents.reset();
    }

    // The 501st push drops the event with the smallest key; removing keys that the drop already
    // deleted succeeds.
    void keepsTheNewest500()
    {
        DesktopContextBuffer buffer;
        QList<qint64> keys;
        for (int i = 0; i < 501; ++i) {
            keys.append(awaitTask(buffer.push(bufferEvent(QStringLiteral("w%1").arg(i)))));
        }
        QCOMPARE(buffer.length(), 500);
        const QList<DesktopContextBuffer::Entry> oldest = awaitTask(buffer.peekBatch(2));
        QCOMPARE(bufferTitles(oldest), (QStringList{QStringLiteral("w1"), QStringLiteral("w2")}));
        QCOMPARE(oldest.first().first, keys.at(1));
        awaitTask(buffer.remove({keys.at(0), keys.at(1)}));
        QCOMPARE(buffer.length(), 499);
    }

    // A batch of 20 over 3 corrupt entries answers the 17 events in key order and deletes the 3;
    // a buffer holding events on disk has length 0 until it is opened in this run.
    void dropsCorruptEntries()
    {
        QStringList texts;
        for (int i = 0; i < 20; ++i) {
            texts.append(
                QString::fromStdString(bufferEvent(QStringLiteral("e%1").arg(i)).toJson().dump()));
        }
        texts[2] = QStringLiteral("{not json");
        texts[9] = QStringLiteral("[1,2]");
        texts[15] = QStringLiteral(R"({"windowTitle":"x","textTruncated":"yes"})");
        const QList<qint64> keys = bufferWriteRaw(texts);

        DesktopContextBuffer buffer;
        QCOMPARE(buffer.length(), 0);
        const QList<DesktopContextBuffer::Entry> batch = awaitTask(buffer.peekBatch(20));
        QCOMPARE(batch.size(), 17);
        QStringList expected;
        for (int i = 0; i < 20; ++i) {
            if (i != 2 && i != 9 && i != 15) {
                expected.append(QStringLiteral("e%1").arg(i));
            }
        }
        QCOMPARE(bufferTitles(batch), expected);
        QCOMPARE(batch.at(2).first, keys.at(3));
        QCOMPARE(buffer.length(), 17);
    }

    // Events written in one run read back whole in the next.
    void eventsSurviveReopening()
    {
        const DesktopContextEvent first = bufferEvent(QStringLiteral("first"));
        const DesktopContextEvent second = bufferEvent(QStringLiteral("second"));
        {
            DesktopContextBuffer buffer;
            (void)awaitTask(buffer.push(first));
            (void)awaitTask(buffer.push(second));
        }
        HiveBootstrap::resetForTesting();
        DesktopContextBuffer reopened;
        const QList<DesktopContextBuffer::Entry> batch = awaitTask(reopened.peekBatch(20));
        QCOMPARE(batch.size(), 2);
        QCOMPARE(batch.at(0).second.toJson().dump(), first.toJson().dump());
        QCOMPARE(batch.at(1).second.toJson().dump(), second.toJson().dump());
        QVERIFY(batch.at(0).first < batch.at(1).first);
    }

    // A purge at now minus 7 days deletes what is older and what is not an event object or has
    // a capture time that is not text; events without a readable time stay.
    void purgesByAge()
    {
        const TestClock clock;
        const Timestamp now = Timestamp::now();
        const auto daysAgo = [&](int days) {
            return Timestamp::fromMicrosSinceEpoch(
                now.toMicrosSinceEpoch() - qint64(days) * 24 * 3600 * 1000000, false);
        };
        bufferWriteRaw({
            QString::fromStdString(
                bufferEvent(QStringLiteral("8 days"), daysAgo(8)).toJson().dump()),
            QString::fromStdString(
                bufferEvent(QStringLiteral("6 days"), daysAgo(6)).toJson().dump()),
            QStringLiteral(R"({"windowTitle":"no time"})"),
            QStringLiteral(R"({"windowTitle":"odd time","capturedAt":"last week"})"),
            QStringLiteral(R"({"windowTitle":"numeric time","capturedAt":12})"),
            QStringLiteral(R"({"windowTitle":"utc 8 days","capturedAt":"2023-12-24T00:00:00Z"})"),
            QStringLiteral("garbage"),
        });
        DesktopContextBuffer buffer;
        awaitTask(buffer.purgeOlderThan(daysAgo(7)));
        QCOMPARE(bufferTitles(awaitTask(buffer.peekBatch(20))),
                 (QStringList{QStringLiteral("6 days"), QStringLiteral("no time"),
                              QStringLiteral("odd time")}));
    }

    void clearEmptiesTheBuffer()
    {
        DesktopContextBuffer buffer;
        (void)awaitTask(buffer.push(bufferEvent(QStringLiteral("a"))));
        awaitTask(buffer.clear());
        QCOMPARE(buffer.length(), 0);
        const qint64 key = awaitTask(buffer.push(bufferEvent(QStringLiteral("b"))));
        QCOMPARE(bufferTitles(awaitTask(buffer.peekBatch(5))), QStringList{QStringLiteral("b")});
        QVERIFY(key > 1);
    }

    // Text that leaves the buffer leaves its files too, while the buffer stays open: neither the
    // box file's free space nor its write-ahead file keeps a copy.
    void deletedTextLeavesNoCopyOnDisk_data()
    {
        QTest::addColumn<int>("deletion");
        QTest::newRow("cleared") << 0;
        QTest::newRow("removed after upload") << 1;
        QTest::newRow("purged by age") << 2;
    }

    void deletedTextLeavesNoCopyOnDisk()
    {
        QFETCH(int, deletion);
        const QByteArray marker("PIN 4471 hunter2");
        const TestClock clock;
        const Timestamp old = Timestamp::fromMicrosSinceEpoch(
            Timestamp::now().toMicrosSinceEpoch() - qint64(10) * 24 * 3600 * 1000000, false);
        DesktopContextBuffer buffer;
        QList<qint64> keys;
        for (int i = 0; i < 30; ++i) {
            DesktopContextEvent::Fields fields =
                bufferEvent(QStringLiteral("w%1").arg(i), old).fields();
            fields.visibleText = QString::fromLatin1(marker) + QString(1500, u'x');
            keys.append(awaitTask(buffer.push(DesktopContextEvent(fields))));
        }
        const QString file =
            QDir(HiveBootstrap::dataFolder()).filePath(KeyValueBox::fileNameFor(buffer.kBoxName));
        const auto onDisk = [&file, &marker] {
            int copies = 0;
            for (const QString& path : {file, file + QStringLiteral("-wal")}) {
                QFile raw(path);
                if (raw.open(QIODevice::ReadOnly)) {
                    copies += int(raw.readAll().count(marker));
                }
            }
            return copies;
        };
        QVERIFY(onDisk() >= 30);

        if (deletion == 0) {
            awaitTask(buffer.clear());
        } else if (deletion == 1) {
            awaitTask(buffer.remove(keys));
        } else {
            awaitTask(buffer.purgeOlderThan(Timestamp::now()));
        }
        QCOMPARE(buffer.length(), 0);
        QCOMPARE(onDisk(), 0);
        // The buffer goes on working.
        (void)awaitTask(buffer.push(bufferEvent(QStringLiteral("after"))));
        QCOMPARE(bufferTitles(awaitTask(buffer.peekBatch(5))),
                 QStringList{QStringLiteral("after")});
    }

private:
    std::unique_ptr<QTemporaryDir> m_documents;
};

KELD_TEST(TestDesktopContextBuffer);
#include "tst_desktop_context_buffer.moc"
