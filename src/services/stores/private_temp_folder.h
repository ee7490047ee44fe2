#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A folder of the user's private runtime folder (XDG_RUNTIME_DIR, or the 0700 folder Qt makes
// for the user) for the client's short-lived files: a real directory, owned by the user, with
// no access for anyone else, never reached through a symbolic link. Files are created new
// (never over an existing file or link) with owner-only access. UI thread or worker.
class PrivateTempFolder final {
public:
    // `name` is one folder name below `base`; an empty `base` means the private runtime folder.
    explicit PrivateTempFolder(QString name, QString base = {});

    [[nodiscard]] QString path() const;

    // Writes `bytes` to a new file `fileName` (one path segment) and gives its path, or the
    // reason in `error`. Files older than a day are removed first.
    [[nodiscard]] std::optional<QString> writeNew(const QString& fileName, const QByteArray& bytes,
                                                  QString& error) const;

    // Removes `filePath` when it is a plain file directly inside this folder; anything else is
    // left alone.
    bool removeOwn(const QString& filePath) const;

    // Makes sure the folder exists, belongs to this user and only this user may enter it;
    // false with the reason otherwise. For files that a tool writes there itself.
    [[nodiscard]] bool prepare(QString& error) const { return ensure(error); }

    static constexpr qint64 kPruneAgeSeconds = 86400;

private:
    [[nodiscard]] bool ensure(QString& error) const;

    QString m_path;
};
