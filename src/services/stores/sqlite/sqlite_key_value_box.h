#pragma once

#include "services/stores/key_value_box_backend.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QSqlQuery;

// A box as one SQLite file through Qt SQL's driver: a connection of its own per opening, the
// statements run most often prepared once. The store module's KeyValueBoxBackend.
class SqliteKeyValueBox final : public KeyValueBoxBackend {
public:
    SqliteKeyValueBox();
    ~SqliteKeyValueBox() override;

    SqliteKeyValueBox(const SqliteKeyValueBox&) = delete;
    SqliteKeyValueBox& operator=(const SqliteKeyValueBox&) = delete;

    bool open(const QString& folder, const QString& name, KeyValueBoxOptions options) override;
    void close() override;
    [[nodiscard]] bool isOpen() const override { return !m_connection.isEmpty(); }
    [[nodiscard]] QString name() const override { return m_name; }
    [[nodiscard]] QString filePath() const override { return m_filePath; }
    [[nodiscard]] QString lastError() const override { return m_lastError; }

    [[nodiscard]] std::optional<QByteArray> get(const QString& key) override;
    bool put(const QString& key, const QByteArray& value) override;
    bool remove(const QString& key) override;
    [[nodiscard]] QStringList keys() override;
    [[nodiscard]] std::optional<QList<std::pair<QString, QByteArray>>> entries() override;
    bool putAll(const QList<std::pair<QString, QByteArray>>& entries) override;
    bool removeAll(const QStringList& keys) override;
    bool clear() override;

    [[nodiscard]] std::optional<qint64> append(const QByteArray& value) override;
    [[nodiscard]] std::optional<QByteArray> numbered(qint64 key) override;
    [[nodiscard]] std::optional<QList<qint64>> numberedKeys() override;
    [[nodiscard]] std::optional<qint64> numberedCount() override;
    bool removeNumbered(const QList<qint64>& keys) override;

    bool checkpoint() override;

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
