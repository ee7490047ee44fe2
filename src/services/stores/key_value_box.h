#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QSqlQuery;

// How a box is opened.
struct KeyValueBoxOptions {
    // Deleted values are overwritten with zeros in the file instead of left in its free space,
    // for boxes whose values must not outlive their deletion (see KeyValueBox::checkpoint()).
    bool secureDelete = false;
};

// One named box of keys and values, kept as one SQLite file "<name>.hive" in a folder. The file
// runs in WAL mode, so a crash leaves either the old or the new value of a key. A box is used on
// the thread that opened it. Operations on a box that is not open fail (false or nothing).
class KeyValueBox final {
public:
    KeyValueBox();
    ~KeyValueBox();

    KeyValueBox(const KeyValueBox&) = delete;
    KeyValueBox& operator=(const KeyValueBox&) = delete;

    // Opens (creating when missing) the box file in the folder, which must exist. A name is
    // letters, digits and underscores only. Closes a box opened before. False on failure, with
    // the reason in lastError().
    bool open(const QString& folder, const QString& name, KeyValueBoxOptions options = {});
    void close();

    [[nodiscard]] bool isOpen() const { return !m_connection.isEmpty(); }
    [[nodiscard]] QString name() const { return m_name; }
    [[nodiscard]] QString filePath() const { return m_filePath; }
    [[nodiscard]] QString lastError() const { return m_lastError; }

    [[nodiscard]] std::optional<QByteArray> get(const QString& key);
    // The value read as UTF-8 text.
    [[nodiscard]] std::optional<QString> getString(const QString& key);
    bool put(const QString& key, const QByteArray& value);
    bool putString(const QString& key, const QString& value);
    bool remove(const QString& key);
    // In the order the keys were first put.
    [[nodiscard]] QStringList keys();
    // Every text key with its value, in the order of keys(), read in one pass; nothing on
    // failure.
    [[nodiscard]] std::optional<QList<std::pair<QString, QByteArray>>> entries();
    // Puts every pair in one transaction: all of them or, on failure, none. A key given twice
    // ends with its last value.
    bool putAll(const QList<std::pair<QString, QByteArray>>& entries);
    // Deletes these text keys in one transaction: all of them or, on failure, none. Keys that do
    // not exist are passed over.
    bool removeAll(const QStringList& keys);
    // Deletes every entry, text keys and numbered ones. Numbering goes on where it stood.
    bool clear();

    // Numbered entries, apart from the text keys: the box gives each appended value a key
    // larger than any it gave before, deleted ones included, so key order is append order, also
    // across reopening. Nothing on failure.
    [[nodiscard]] std::optional<qint64> append(const QByteArray& value);
    [[nodiscard]] std::optional<qint64> appendString(const QString& value);
    [[nodiscard]] std::optional<QByteArray> numbered(qint64 key);
    [[nodiscard]] std::optional<QString> numberedString(qint64 key);
    // Ascending; nothing on failure.
    [[nodiscard]] std::optional<QList<qint64>> numberedKeys();
    // How many numbered entries the box holds; nothing on failure.
    [[nodiscard]] std::optional<qint64> numberedCount();
    // Deletes these keys in one transaction: all of them or, on failure, none. Keys that do not
    // exist are passed over.
    bool removeNumbered(const QList<qint64>& keys);

    // Copies every change of the write-ahead file into the box file and cuts the write-ahead
    // file to nothing, so that it keeps no copy of values deleted since. False when a reader
    // elsewhere kept it from finishing, or on failure.
    bool checkpoint();

    [[nodiscard]] static QString fileNameFor(const QString& name);
    [[nodiscard]] static bool isValidName(const QString& name);

private:
    bool fail(const QString& what, const QString& reason);
    // The statement of `slot`, prepared on first use and kept while the box stays open.
    QSqlQuery* prepared(std::unique_ptr<QSqlQuery>& slot, const QString& sql);
    bool bindAndPut(QSqlQuery& query, const QString& key, const QByteArray& value);
    // Runs `step` for 0 to count - 1 on the statement of `slot` in one transaction, all or
    // none: the first step that fails rolls it back.
    bool runEach(const QString& what, std::unique_ptr<QSqlQuery>& slot, const QString& sql,
                 qsizetype count, const std::function<bool(QSqlQuery&, qsizetype)>& step);

    // The statements run most often, prepared once per opening.
    std::unique_ptr<QSqlQuery> m_getQuery;
    std::unique_ptr<QSqlQuery> m_putQuery;
    std::unique_ptr<QSqlQuery> m_removeQuery;
    std::unique_ptr<QSqlQuery> m_removeNumberedQuery;
    QString m_connection;
    QString m_name;
    QString m_filePath;
    QString m_lastError;
};
