#include "services/stores/sqlite/sqlite_key_value_box.h"

#include "services/stores/key_value_box.h"

#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/owner_only_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringDecoder>
#include <QVariant>

#include <atomic>

namespace {

// A key goes to the database as its UTF-8 bytes, read as text there. Bound as UTF-16 text, a
// leading U+FEFF or U+FFFE would be taken for a byte-order mark and dropped.
QByteArray keyBytes(const QString& key)
{
    QByteArray bytes = key.toUtf8();
    // A null array would bind as NULL.
    return bytes.isNull() ? QByteArray("") : bytes;
}

const QString kDriver = QStringLiteral("QSQLITE");

const QString kGetSql = QStringLiteral("SELECT value FROM entries WHERE key = CAST(? AS TEXT)");
// An update in place keeps the key's first position in keys().
const QString kPutSql =
    QStringLiteral("INSERT INTO entries (key, value) VALUES (CAST(? AS TEXT), ?) "
                   "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
const QString kRemoveSql = QStringLiteral("DELETE FROM entries WHERE key = CAST(? AS TEXT)");
const QString kRemoveNumberedSql = QStringLiteral("DELETE FROM numbered WHERE key = ?");

// A key read back as its own bytes: the database's text reading turns the noncharacters
// U+FFFE and U+FFFF into U+FFFD, and such a listed key would no longer find its row.
QString keyFromBytes(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8(bytes);
}

QString nextConnectionName(const QString& name)
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("keld-box-%1-%2").arg(name).arg(++counter);
}

} // namespace

SqliteKeyValueBox::SqliteKeyValueBox() = default;

SqliteKeyValueBox::~SqliteKeyValueBox()
{
    close();
}

bool SqliteKeyValueBox::open(const QString& folder, const QString& name, KeyValueBoxOptions options)
{
    close();
    m_lastError.clear();
    if (!KeyValueBox::isValidName(name)) {
        return fail(QStringLiteral("open"), QStringLiteral("invalid box name"));
    }
    if (!QSqlDatabase::isDriverAvailable(kDriver)) {
        return fail(QStringLiteral("open"), QStringLiteral("the SQLite driver is missing"));
    }
    if (!QFileInfo(folder).isDir()) {
        return fail(QStringLiteral("open"), QStringLiteral("no folder ") + folder);
    }
    const auto path = QDir(folder).filePath(KeyValueBox::fileNameFor(name));
    // SQLite creates a missing file, and its journal files like it, readable by every account:
    // the file is made owner-only first (and one from an older version narrowed).
    if (!OwnerOnlyFiles::createIfMissing(path) ||
        !OwnerOnlyFiles::narrow(path + QStringLiteral("-wal")) ||
        !OwnerOnlyFiles::narrow(path + QStringLiteral("-shm"))) {
        return fail(QStringLiteral("open of ") + name,
                    QStringLiteral("cannot make the file private to this user"));
    }
    const auto connection = nextConnectionName(name);
    QString error;
    {
        auto db = QSqlDatabase::addDatabase(kDriver, connection);
        db.setDatabaseName(path);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            // journal_mode answers with the mode in force; anything but "wal" means the file
            // could not switch (a read-only folder, say). With WAL, synchronous=NORMAL still
            // never corrupts the file (a power cut may lose the last commits) and commits do not
            // wait for a disk flush.
            if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !query.next() ||
                query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
                error = QStringLiteral("WAL mode refused: ") + query.lastError().text();
            } else if (!query.exec(QStringLiteral("PRAGMA synchronous=NORMAL"))) {
                error = query.lastError().text();
            } else if (options.secureDelete &&
                       !query.exec(QStringLiteral("PRAGMA secure_delete=ON"))) {
                error = query.lastError().text();
            } else if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS entries ("
                                                  "key TEXT PRIMARY KEY NOT NULL, "
                                                  "value BLOB NOT NULL)"))) {
                error = query.lastError().text();
            } else if (!query.exec(QStringLiteral(
                           // AUTOINCREMENT never hands out a key again, even once the largest
                           // was deleted.
                           "CREATE TABLE IF NOT EXISTS numbered ("
                           "key INTEGER PRIMARY KEY AUTOINCREMENT, value BLOB NOT NULL)"))) {
                error = query.lastError().text();
            }
        }
        if (!error.isEmpty()) {
            db.close();
        }
    }
    if (!error.isEmpty()) {
        QSqlDatabase::removeDatabase(connection);
        return fail(QStringLiteral("open of ") + name, error);
    }
    m_connection = connection;
    m_name = name;
    m_filePath = path;
    return true;
}

void SqliteKeyValueBox::close()
{
    if (m_connection.isEmpty()) {
        return;
    }
    // The kept statements first: a statement left over would keep the connection in use.
    m_getQuery.reset();
    m_putQuery.reset();
    m_removeQuery.reset();
    m_removeNumberedQuery.reset();
    {
        auto db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    // Every handle of the connection is gone once the scope above ends.
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
    m_name.clear();
    m_filePath.clear();
}

std::optional<QByteArray> SqliteKeyValueBox::get(const QString& key)
{
    if (!isOpen()) {
        fail(QStringLiteral("get"), QStringLiteral("box not open"));
        return std::nullopt;
    }
    QSqlQuery* query = prepared(m_getQuery, kGetSql);
    if (!query) {
        return std::nullopt;
    }
    query->bindValue(0, keyBytes(key));
    if (!query->exec()) {
        fail(QStringLiteral("get"), query->lastError().text());
        return std::nullopt;
    }
    std::optional<QByteArray> value;
    if (query->next()) {
        value = query->value(0).toByteArray();
    }
    // Ends the read at once, so that a kept statement never holds the file's snapshot open.
    query->finish();
    return value;
}

bool SqliteKeyValueBox::put(const QString& key, const QByteArray& value)
{
    if (!isOpen()) {
        return fail(QStringLiteral("put"), QStringLiteral("box not open"));
    }
    QSqlQuery* query = prepared(m_putQuery, kPutSql);
    if (!query) {
        return false;
    }
    if (!bindAndPut(*query, key, value)) {
        return fail(QStringLiteral("put"), query->lastError().text());
    }
    return true;
}

bool SqliteKeyValueBox::bindAndPut(QSqlQuery& query, const QString& key, const QByteArray& value)
{
    query.bindValue(0, keyBytes(key));
    // An empty QByteArray would bind as NULL.
    query.bindValue(1, value.isNull() ? QByteArray("") : value);
    return query.exec();
}

bool SqliteKeyValueBox::putAll(const QList<std::pair<QString, QByteArray>>& entries)
{
    return runEach(QStringLiteral("putAll"), m_putQuery, kPutSql, entries.size(),
                   [&entries, this](QSqlQuery& query, qsizetype i) {
                       return bindAndPut(query, entries.at(i).first, entries.at(i).second);
                   });
}

bool SqliteKeyValueBox::runEach(const QString& what, std::unique_ptr<QSqlQuery>& slot,
                                const QString& sql, qsizetype count,
                                const std::function<bool(QSqlQuery&, qsizetype)>& step)
{
    if (!isOpen()) {
        return fail(what, QStringLiteral("box not open"));
    }
    if (count == 0) {
        return true;
    }
    QSqlQuery* query = prepared(slot, sql);
    if (!query) {
        return false;
    }
    auto db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction()) {
        return fail(what, db.lastError().text());
    }
    for (qsizetype i = 0; i < count; ++i) {
        if (!step(*query, i)) {
            const QString reason = query->lastError().text();
            db.rollback();
            return fail(what, reason);
        }
    }
    if (!db.commit()) {
        const QString reason = db.lastError().text();
        db.rollback();
        return fail(what, reason);
    }
    return true;
}

bool SqliteKeyValueBox::remove(const QString& key)
{
    if (!isOpen()) {
        return fail(QStringLiteral("remove"), QStringLiteral("box not open"));
    }
    QSqlQuery* query = prepared(m_removeQuery, kRemoveSql);
    if (!query) {
        return false;
    }
    query->bindValue(0, keyBytes(key));
    if (!query->exec()) {
        return fail(QStringLiteral("remove"), query->lastError().text());
    }
    return true;
}

bool SqliteKeyValueBox::removeAll(const QStringList& keys)
{
    return runEach(QStringLiteral("removeAll"), m_removeQuery, kRemoveSql, keys.size(),
                   [&keys](QSqlQuery& query, qsizetype i) {
                       query.bindValue(0, keyBytes(keys.at(i)));
                       return query.exec();
                   });
}

QStringList SqliteKeyValueBox::keys()
{
    QStringList result;
    if (!isOpen()) {
        fail(QStringLiteral("keys"), QStringLiteral("box not open"));
        return result;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    // The keys' own bytes, decoded here (keyFromBytes).
    if (!query.exec(QStringLiteral("SELECT CAST(key AS BLOB) FROM entries ORDER BY rowid"))) {
        fail(QStringLiteral("keys"), query.lastError().text());
        return result;
    }
    while (query.next()) {
        result.append(keyFromBytes(query.value(0).toByteArray()));
    }
    return result;
}

std::optional<QList<std::pair<QString, QByteArray>>> SqliteKeyValueBox::entries()
{
    if (!isOpen()) {
        fail(QStringLiteral("entries"), QStringLiteral("box not open"));
        return std::nullopt;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(
            QStringLiteral("SELECT CAST(key AS BLOB), value FROM entries ORDER BY rowid"))) {
        fail(QStringLiteral("entries"), query.lastError().text());
        return std::nullopt;
    }
    QList<std::pair<QString, QByteArray>> result;
    while (query.next()) {
        result.append({keyFromBytes(query.value(0).toByteArray()), query.value(1).toByteArray()});
    }
    return result;
}

bool SqliteKeyValueBox::clear()
{
    if (!isOpen()) {
        return fail(QStringLiteral("clear"), QStringLiteral("box not open"));
    }
    auto db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction()) {
        return fail(QStringLiteral("clear"), db.lastError().text());
    }
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("DELETE FROM entries")) ||
        !query.exec(QStringLiteral("DELETE FROM numbered"))) {
        const QString reason = query.lastError().text();
        db.rollback();
        return fail(QStringLiteral("clear"), reason);
    }
    if (!db.commit()) {
        const QString reason = db.lastError().text();
        db.rollback();
        return fail(QStringLiteral("clear"), reason);
    }
    return true;
}

std::optional<qint64> SqliteKeyValueBox::append(const QByteArray& value)
{
    if (!isOpen()) {
        fail(QStringLiteral("append"), QStringLiteral("box not open"));
        return std::nullopt;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("INSERT INTO numbered (value) VALUES (?)"));
    // An empty QByteArray would bind as NULL.
    query.addBindValue(value.isNull() ? QByteArray("") : value);
    if (!query.exec()) {
        fail(QStringLiteral("append"), query.lastError().text());
        return std::nullopt;
    }
    bool ok = false;
    const qint64 key = query.lastInsertId().toLongLong(&ok);
    if (!ok) {
        fail(QStringLiteral("append"), QStringLiteral("no key assigned"));
        return std::nullopt;
    }
    return key;
}

std::optional<QByteArray> SqliteKeyValueBox::numbered(qint64 key)
{
    if (!isOpen()) {
        fail(QStringLiteral("numbered"), QStringLiteral("box not open"));
        return std::nullopt;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT value FROM numbered WHERE key = ?"));
    query.addBindValue(key);
    if (!query.exec()) {
        fail(QStringLiteral("numbered"), query.lastError().text());
        return std::nullopt;
    }
    if (!query.next()) {
        return std::nullopt;
    }
    return query.value(0).toByteArray();
}

std::optional<QList<qint64>> SqliteKeyValueBox::numberedKeys()
{
    if (!isOpen()) {
        fail(QStringLiteral("numberedKeys"), QStringLiteral("box not open"));
        return std::nullopt;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT key FROM numbered ORDER BY key"))) {
        fail(QStringLiteral("numberedKeys"), query.lastError().text());
        return std::nullopt;
    }
    QList<qint64> keys;
    while (query.next()) {
        keys.append(query.value(0).toLongLong());
    }
    return keys;
}

std::optional<qint64> SqliteKeyValueBox::numberedCount()
{
    if (!isOpen()) {
        fail(QStringLiteral("numberedCount"), QStringLiteral("box not open"));
        return std::nullopt;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM numbered")) || !query.next()) {
        fail(QStringLiteral("numberedCount"), query.lastError().text());
        return std::nullopt;
    }
    return query.value(0).toLongLong();
}

bool SqliteKeyValueBox::removeNumbered(const QList<qint64>& keys)
{
    return runEach(QStringLiteral("removeNumbered"), m_removeNumberedQuery, kRemoveNumberedSql,
                   keys.size(), [&keys](QSqlQuery& query, qsizetype i) {
                       query.bindValue(0, keys.at(i));
                       return query.exec();
                   });
}

bool SqliteKeyValueBox::checkpoint()
{
    if (!isOpen()) {
        return fail(QStringLiteral("checkpoint"), QStringLiteral("box not open"));
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // One row: whether a reader kept it from finishing, then page counts.
    if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")) || !query.next()) {
        return fail(QStringLiteral("checkpoint"), query.lastError().text());
    }
    if (query.value(0).toInt() != 0) {
        return fail(QStringLiteral("checkpoint"), QStringLiteral("the file is in use"));
    }
    return true;
}

QSqlQuery* SqliteKeyValueBox::prepared(std::unique_ptr<QSqlQuery>& slot, const QString& sql)
{
    if (slot) {
        return slot.get();
    }
    auto query = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connection, false));
    if (!query->prepare(sql)) {
        fail(QStringLiteral("prepare"), query->lastError().text());
        return nullptr;
    }
    slot = std::move(query);
    return slot.get();
}

bool SqliteKeyValueBox::fail(const QString& what, const QString& reason)
{
    m_lastError = reason;
    const auto box = m_name.isEmpty() ? QString() : QStringLiteral(" of ") + m_name;
    consolePrint(lcStore(), QStringLiteral("[KeyValueBox] ") + what + box +
                                QStringLiteral(" failed: ") + reason);
    return false;
}
