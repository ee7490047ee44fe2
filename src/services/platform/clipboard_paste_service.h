#pragma once

#include "services/platform/pasted_file.h"
#include "services/stores/private_temp_folder.h"

#include <QList>
#include <QString>

#include <qcorotask.h>

#include <optional>

class QByteArray;

// What a paste into a composer attaches: the files copied in the platform's file manager, or
// else the clipboard's image saved as a PNG in the folder "quobel_paste" of the temporary
// folder. An empty answer means "paste text instead". The folder is private to the user (0700,
// owned by them, never reached through a symbolic link), and files in it older than a day are
// removed when the next image is pasted. Also owns the extension-to-MIME table that attachment
// intake uses for files without a type. UI thread only.
class ClipboardPasteService final {
public:
    static constexpr qint64 kPruneAgeSeconds = PrivateTempFolder::kPruneAgeSeconds;

    // `tempFolder` holds the "quobel_paste" folder; when empty, the user's private runtime folder.
    explicit ClipboardPasteService(QString tempFolder = {});

    // At most `maxItems` files (none when it is 0 or less). Copied files win over an image;
    // files that no longer exist are skipped without taking a place. Never throws: failures
    // write a "[ClipboardPasteService]" line and give a smaller answer.
    [[nodiscard]] QCoro::Task<QList<PastedFile>> read(int maxItems) const;

    // The MIME type for an extension given without its dot, compared lower-cased;
    // "application/octet-stream" for any extension not in the table, the empty one included.
    [[nodiscard]] static QString mimeFromExtension(const QString& extension);

    // The folder that pasted images are written to.
    [[nodiscard]] QString pasteFolder() const;

private:
    [[nodiscard]] std::optional<PastedFile> storeImage(const QByteArray& png) const;

    QString m_tempFolder;
};
