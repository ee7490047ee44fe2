#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

// Loading a key file that the user picks (an App Store Connect .p8 key, a service account's
// JSON key): one file, read locally and at most kMaxBytes of it, since a key file is small and
// anything bigger is not one.
namespace KeyFileLoading {

inline constexpr qint64 kMaxBytes = 64 * 1024;

struct PickedFile {
    QString name;
    QByteArray contents;
    // Why the file could not be read; the contents are empty then.
    std::optional<QString> failure;
};

// Gives the path of the picked file, or an empty text when the user cancelled.
using Picker =
    std::function<QString(QWidget* parent, const QString& title, const QStringList& extensions)>;
// Replaces the platform's file dialog (tests); an empty picker restores it.
void setPicker(Picker picker);

// Nothing when the user cancelled.
[[nodiscard]] std::optional<PickedFile> pick(QWidget* parent, const QString& title,
                                             const QStringList& extensions);

} // namespace KeyFileLoading
