// Box files as read back from disk. The first byte picks how the rest is used:
// - even: as the whole box file (a torn, foreign or damaged file): opening may fail, but never
//   crashes, and an open box lists, reads and writes;
// - odd: as rows that another writer left in a well-formed box (any key text, values of every
//   SQLite type): every listed key reads back, a put then reads back what was put, and so does
//   an appended numbered entry.

#include "fuzz_support.h"

#include "services/stores/key_value_box.h"
#include "services/stores/key_value_box_backend.h"
#include "services/stores/sqlite/sqlite_key_value_box.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <optional>

namespace {

QString folder()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/keld-fuzz-box-XXXXXX"));
    return dir.path();
}

QString boxPath()
{
    return QDir(folder()).filePath(KeyValueBox::fileNameFor(QStringLiteral("fuzz")));
}

void removeBoxFiles()
{
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        QFile::remove(boxPath() + QLatin1String(suffix));
    }
}

// Reads a length-prefixed piece; empty at the end of the input.
QByteArray take(QByteArrayView& rest)
{
    if (rest.isEmpty()) {
        return {};
    }
    const qsizetype length = std::min<qsizetype>(static_cast<uchar>(rest[0]), rest.size() - 1);
    const QByteArray piece = rest.sliced(1, length).toByteArray();
    rest = rest.sliced(1 + length);
    return piece;
}

void writeRows(QByteArrayView rest)
{
    const QString connection = QStringLiteral("fuzz-writer");
    {
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(boxPath());
        if (!db.open()) {
            FuzzSupport::fail("cannot create the box file");
        }
        QSqlQuery query(db);
        // One transaction without syncs: the rows, not the disk, are under test.
        query.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        db.transaction();
        query.exec(QStringLiteral("CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, "
                                  "value BLOB NOT NULL)"));
        while (!rest.isEmpty()) {
            const uchar type = static_cast<uchar>(rest[0]);
            rest = rest.sliced(1);
            const QByteArray key = take(rest);
            const QByteArray value = take(rest);
            query.prepare(QStringLiteral("INSERT OR REPLACE INTO entries (key, value) VALUES "
                                         "(?, ?)"));
            query.addBindValue(QString::fromUtf8(key));
            switch (type % 4) {
            case 0:
                query.addBindValue(value);
                break;
            case 1:
                query.addBindValue(QString::fromUtf8(value));
                break;
            case 2:
                query.addBindValue(value.toLongLong());
                break;
            default:
                query.addBindValue(value.toDouble());
                break;
            }
            query.exec();
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

void exercise(KeyValueBox& box, bool rowsWellFormed)
{
    const QStringList keys = box.keys();
    for (const QString& key : keys) {
        const auto value = box.get(key);
        if (rowsWellFormed && !value) {
            FuzzSupport::fail("a listed key does not read");
        }
        (void)box.getString(key);
    }
    const QString key = keys.isEmpty() ? QStringLiteral("fuzz") : keys.first();
    const QByteArray value("\x00\xff written", 10);
    if (box.put(key, value)) {
        // A damaged file may hold an index that misses rows (SQLite's quick check passes it):
        // the put then adds a second row and a read may find the old one. Only a well-formed
        // box promises to read back what it was given; a damaged one must not crash.
        const std::optional<QByteArray> readBack = box.get(key);
        if (rowsWellFormed && readBack != value) {
            FuzzSupport::fail("a value put does not read back");
        }
        // For the same reason only a well-formed box updates in place.
        if (rowsWellFormed && box.keys().size() != keys.size() + (keys.isEmpty() ? 1 : 0)) {
            FuzzSupport::fail("an update in place changed the keys");
        }
    } else if (rowsWellFormed) {
        FuzzSupport::fail("a put into a well-formed box failed");
    }
    box.remove(key);

    // Numbered entries beside whatever the file holds: an appended value reads back under its
    // key, which is listed, and deleting it leaves the others.
    const std::optional<qint64> numberedKey = box.append(value);
    if (!numberedKey) {
        if (rowsWellFormed) {
            FuzzSupport::fail("an append to a well-formed box failed");
        }
        return;
    }
    if (rowsWellFormed && box.numbered(*numberedKey) != std::optional<QByteArray>(value)) {
        FuzzSupport::fail("an appended value does not read back");
    }
    const std::optional<QList<qint64>> numberedKeys = box.numberedKeys();
    if (rowsWellFormed && (!numberedKeys || !numberedKeys->contains(*numberedKey))) {
        FuzzSupport::fail("an appended key is not listed");
    }
    if (!box.removeNumbered({*numberedKey}) && rowsWellFormed) {
        FuzzSupport::fail("a numbered key of a well-formed box cannot be deleted");
    }
}

// The store module's box, compiled in: the target has no module folder to load it from.
class FuzzBoxFactory final : public KeyValueBoxFactory {
public:
    [[nodiscard]] std::unique_ptr<KeyValueBoxBackend> createBox() const override
    {
        return std::make_unique<SqliteKeyValueBox>();
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The SQLite driver is a plugin, found through the application.
    static QCoreApplication app(*argc, *argv);
    static FuzzBoxFactory factory;
    KeyValueBox::useBackendFactory(&factory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    const QByteArrayView rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const bool rows = data[0] % 2 == 1;
    removeBoxFiles();
    if (rows) {
        writeRows(rest);
    } else {
        QFile file(boxPath());
        if (!file.open(QIODevice::WriteOnly)) {
            FuzzSupport::fail("cannot write the input file");
        }
        file.write(rest.data(), rest.size());
    }
    {
        KeyValueBox box;
        if (box.open(folder(), QStringLiteral("fuzz"))) {
            exercise(box, rows);
        } else if (rows) {
            FuzzSupport::fail("a well-formed box does not open");
        }
    }
    removeBoxFiles();
    return 0;
}
