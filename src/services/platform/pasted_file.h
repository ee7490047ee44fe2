#pragma once

#include <QString>

// One file taken from the clipboard, ready to be attached.
struct PastedFile {
    // Full path of the file on disk.
    QString path;
    // The last segment of the path.
    QString name;
    // From ClipboardPasteService::mimeFromExtension.
    QString mimeType;
    // Length in bytes.
    qint64 size = 0;
};
