#include "support/test_registry.h"

#include "services/stores/key_value_box.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

namespace {

// Kills of the writer, spread over every call of its write path.
constexpr int kRuns = 220;

QString writerPath()
{
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("keld-store-writer"));
}

// "SEQ:FILLER:SHA1": the sequence number when the value is whole, else nothing.
std::optional<long long> seqOf(const QByteArray& value)
{
    const qsizetype last = value.lastIndexOf(':');
    if (last < 0) {
        return std::nullopt;
    }
    const QByteArray text = value.left(last);
    if (QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex() != value.mid(last + 1)) {
        return std::nullopt;
    }
    bool ok = false;
    const long long seq = text.left(text.indexOf(':')).toLongLong(&ok);
    return ok ? std::optional(seq) : std::nullopt;
}

struct Acked {
    QHash<QString, long long> box;
    std::optional<long long> prefs;
};

void readConfirmations(const QByteArray& output, Acked& acked, long& calls)
{
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 3 && parts[0] == "box") {
            acked.box[QString::fromLatin1(parts[1])] = parts[2].toLongLong();
        } else if (parts.size() == 2 && parts[0] == "prefs") {
            acked.prefs = parts[1].toLongLong();
        } else if (parts.size() == 2 && parts[0] == "calls") {
            calls = parts[1].toLong();
        }
    }
}

// Empty when the store in the folder is consistent with what the writer confirmed.
QString checkStores(const QString& folder, const Acked& acked)
{
    const QString boxFile =
        QDir(folder).filePath(KeyValueBox::fileNameFor(QStringLiteral("crash")));
    {
        const QString connection = QStringLiteral("crash-check");
        QString verdict;
        {
            auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(boxFile);
            if (!db.open()) {
                verdict = QStringLiteral("the box does not open");
            } else {
                QSqlQuery query(db);
                if (!query.exec(QStringLiteral("PRAGMA integrity_check")) || !query.next()) {
                    verdict = QStringLiteral("integrity check failed to run");
                } else if (query.value(0).toString() != QLatin1String("ok")) {
                    verdict = QStringLiteral("integrity check: ") + query.value(0).toString();
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
        if (!verdict.isEmpty()) {
            return verdict;
        }
    }
    KeyValueBox box;
    if (!box.open(folder, QStringLiteral("crash"))) {
        return QStringLiteral("the box does not reopen: ") + box.lastError();
    }
    const QStringList keys = box.keys();
    for (const QString& key : keys) {
        const auto value = box.get(key);
        const auto seq = value ? seqOf(*value) : std::nullopt;
        if (!seq) {
            return QStringLiteral("a torn value under ") + key;
        }
        if (*seq < acked.box.value(key, -1)) {
            return QStringLiteral("%1 lost a confirmed write: %2 < %3")
                .arg(key)
                .arg(*seq)
                .arg(acked.box.value(key));
        }
    }
    for (auto it = acked.box.begin(); it != acked.box.end(); ++it) {
        if (!keys.contains(it.key())) {
            return QStringLiteral("a confirmed key is missing: ") + it.key();
        }
    }
    box.close();

    QFile file(QDir(folder).filePath(QStringLiteral("preferences.json")));
    if (!file.exists()) {
        return acked.prefs ? QStringLiteral("the preferences file is gone") : QString();
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("the preferences file does not open");
    }
    const QByteArray bytes = file.readAll();
    const auto json =
        nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return QStringLiteral("the preferences file is not whole");
    }
    const auto payload = json.contains("payload") && json["payload"].is_string()
                             ? seqOf(QByteArray::fromStdString(json["payload"].get<std::string>()))
                             : std::nullopt;
    if (!payload) {
        return QStringLiteral("the preferences payload is torn");
    }
    const long long seq = json.value("seq", -1LL);
    // The payload is written first, the number second: each file holds one or the other step.
    if (*payload < seq) {
        return QStringLiteral("the preferences mix two versions");
    }
    if (acked.prefs && seq < *acked.prefs) {
        return QStringLiteral("the preferences lost a confirmed write");
    }
    return {};
}

} // namespace

// The box and the preferences file survive a crash at any step of their write paths: a writer
// process is killed with SIGKILL right before its n-th file call (a write, a sync, a rename, an
// unlink), for n spread over the whole path, and every reopen finds a store that passes SQLite's
// integrity check, holds only whole values, keeps every write the writer had confirmed, and a
// preferences file that is whole, the old or the new.
class TestStoreCrashConsistency final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyKillLeavesConsistentStores()
    {
        QVERIFY2(QFile::exists(writerPath()), qPrintable(writerPath()));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Acked acked;

        // A run to the end counts the calls of one run.
        long calls = 0;
        {
            QProcess writer;
            writer.start(writerPath(), {dir.path(), QStringLiteral("0"), QStringLiteral("0")});
            QVERIFY(writer.waitForFinished(30000));
            QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
            QCOMPARE(writer.exitCode(), 0);
            readConfirmations(writer.readAllStandardOutput(), acked, calls);
        }
        QVERIFY2(calls >= kRuns, qPrintable(QString::number(calls)));
        QCOMPARE(checkStores(dir.path(), acked), QString());

        QSet<long> points;
        int killed = 0;
        int leftovers = 0;
        for (int run = 1; run <= kRuns; ++run) {
            const long point = 1 + long(run - 1) * calls / kRuns;
            points.insert(point);
            QProcess writer;
            writer.start(writerPath(), {dir.path(), QString::number(run), QString::number(point)});
            QVERIFY(writer.waitForFinished(30000));
            long ranCalls = 0;
            readConfirmations(writer.readAllStandardOutput(), acked, ranCalls);
            if (writer.exitStatus() == QProcess::CrashExit) {
                ++killed;
            } else {
                // A run may need fewer calls than the first (nothing left to recover).
                QCOMPARE(writer.exitCode(), 0);
                QVERIFY(ranCalls < point);
            }
            const QString verdict = checkStores(dir.path(), acked);
            QVERIFY2(verdict.isEmpty(), qPrintable(QStringLiteral("run %1, killed at call %2: %3")
                                                       .arg(run)
                                                       .arg(point)
                                                       .arg(verdict)));
            // Temporary files of an interrupted save may stay behind; they are never read.
            const QStringList entries = QDir(dir.path()).entryList(QDir::Files);
            leftovers = int(std::count_if(entries.begin(), entries.end(), [](const QString& name) {
                return !name.startsWith(QLatin1String("crash.hive")) &&
                       name != QLatin1String("preferences.json");
            }));
        }
        qInfo("crash consistency: %d runs, %d killed, %lld distinct kill points of %ld calls, "
              "%d leftover temporary files, every reopen consistent",
              kRuns, killed, qlonglong(points.size()), calls, leftovers);
    }
};

KELD_TEST(TestStoreCrashConsistency);

#include "tst_store_crash_consistency.moc"
