#pragma once

#include "services/stores/key_value_box_options.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QList>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <utility>

class KeyValueBoxBackend;
class KeyValueBoxFactory;

// One named box of keys and values, kept as one SQLite file "<name>.hive" in a folder. The file
// runs in WAL mode, so a crash leaves either the old or the new value of a key. A box is used on
// the thread that opened it. Operations on a box that is not open fail (false or nothing).
//
// The file is kept by the store module (libkeld_store, every use of Qt SQL), loaded when the
// first box is opened from where the other modules are looked for (see PluginModule); the
// application object must exist by then. Where the module cannot be loaded, every opening fails
// and says why in lastError().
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

    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] QString name() const;
    [[nodiscard]] QString filePath() const;
    [[nodiscard]] QString lastError() const;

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

    // For a build that compiles the store module's box in instead of loading the module (the
    // fuzz targets); no product code calls it. Every later opening of a box not opened before
    // goes to `factory`, which must outlive the boxes it makes; null goes back to the module.
    static void useBackendFactory(const KeyValueBoxFactory* factory);

private:
    // Fails `what` on a box that has no file of the module behind it.
    bool fail(const QString& what, const QString& reason);

    // Made on the first opening and kept for the next ones.
    std::unique_ptr<KeyValueBoxBackend> m_backend;
    // Why the last opening without the module failed.
    QString m_lastError;
};
