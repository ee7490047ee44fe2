#pragma once

#include "services/stores/key_value_box_options.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <utility>

// One box as the store module keeps it: the file, its connection and its statements. Every
// operation is KeyValueBox's of the same name, with the same result and the same failure. Used
// on the thread that opened it.
class KeyValueBoxBackend {
public:
    virtual ~KeyValueBoxBackend() = default;

    virtual bool open(const QString& folder, const QString& name, KeyValueBoxOptions options) = 0;
    virtual void close() = 0;
    [[nodiscard]] virtual bool isOpen() const = 0;
    [[nodiscard]] virtual QString name() const = 0;
    [[nodiscard]] virtual QString filePath() const = 0;
    [[nodiscard]] virtual QString lastError() const = 0;

    [[nodiscard]] virtual std::optional<QByteArray> get(const QString& key) = 0;
    virtual bool put(const QString& key, const QByteArray& value) = 0;
    virtual bool remove(const QString& key) = 0;
    [[nodiscard]] virtual QStringList keys() = 0;
    [[nodiscard]] virtual std::optional<QList<std::pair<QString, QByteArray>>> entries() = 0;
    virtual bool putAll(const QList<std::pair<QString, QByteArray>>& entries) = 0;
    virtual bool removeAll(const QStringList& keys) = 0;
    virtual bool clear() = 0;

    [[nodiscard]] virtual std::optional<qint64> append(const QByteArray& value) = 0;
    [[nodiscard]] virtual std::optional<QByteArray> numbered(qint64 key) = 0;
    [[nodiscard]] virtual std::optional<QList<qint64>> numberedKeys() = 0;
    [[nodiscard]] virtual std::optional<qint64> numberedCount() = 0;
    virtual bool removeNumbered(const QList<qint64>& keys) = 0;

    virtual bool checkpoint() = 0;

protected:
    KeyValueBoxBackend() = default;
    KeyValueBoxBackend(const KeyValueBoxBackend&) = default;
    KeyValueBoxBackend& operator=(const KeyValueBoxBackend&) = default;
};

// What the store module makes for KeyValueBox. The module (libkeld_store) holds every use of
// Qt SQL, so the program maps it only when the first box is opened, once signed in. Stateless:
// any thread may call it at any time.
class KeyValueBoxFactory {
public:
    virtual ~KeyValueBoxFactory() = default;

    // A box that is not open yet.
    [[nodiscard]] virtual std::unique_ptr<KeyValueBoxBackend> createBox() const = 0;

protected:
    KeyValueBoxFactory() = default;
    KeyValueBoxFactory(const KeyValueBoxFactory&) = default;
    KeyValueBoxFactory& operator=(const KeyValueBoxFactory&) = default;
};

#define KELD_KEY_VALUE_BOX_FACTORY_IID "app.keld.KeyValueBoxFactory/1.0"
Q_DECLARE_INTERFACE(KeyValueBoxFactory, KELD_KEY_VALUE_BOX_FACTORY_IID)
