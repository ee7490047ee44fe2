#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>

#include <functional>

// The program's faces, embedded at build time: the text face (Inter, weights 300–700) is
// registered under the family the styles name, and the line-icon font under its own family.
class AppFonts final {
public:
    AppFonts() = delete;

    // Loads the embedded text faces once; later calls do nothing. Call after the application
    // object exists and before the first text is laid out. Returns false when a face failed to
    // load (the platform's sans serif then stands in). A face the system has installed as the
    // same file is not registered again: the toolkit draws that family from the installed files
    // anyway, and a second copy would only be read for nothing. The line-icon font is loaded on
    // the first iconFamily(). Under an application object it then has the toolkit's font
    // database filled on a thread of the pool, ready for the first text.
    static bool ensureLoaded();
    // Reads the platform's font configuration and font caches on a thread of its own, to be
    // called once at launch before the application object: the toolkit starts meanwhile, and
    // ensureLoaded() waits for the read instead of doing it. The same thread finds which text
    // faces are installed as the same files and asks the system to read ahead the copy of each
    // face that will be drawn.
    static void readConfigurationInBackground();

    // "NeueHaasGrotesk": the family every text style names.
    [[nodiscard]] static QString family();
    // The family that carries family(), as the embedded faces name it: the one a text style's
    // font asks for, so that finding its face takes one match instead of a failed match and a
    // search through the platform's fallbacks first. Registers nothing itself.
    [[nodiscard]] static QString textFamily();
    // The family of the embedded line-icon font.
    [[nodiscard]] static QString iconFamily();
    // The platform's monospaced family, for code-like lines.
    [[nodiscard]] static QFont monospace(double pixelSize);

    // What tells one font file from another without reading it whole: its length, its table
    // directory (each table's tag, checksum, offset and length) and its 'head' table (revision,
    // whole-file checksum, dates). `read` returns up to `count` bytes at `at`. Empty when the
    // bytes are not an OpenType or TrueType file.
    using ByteReader = std::function<QByteArray(qint64 at, qint64 count)>;
    [[nodiscard]] static QByteArray fontFileIdentity(qint64 length, const ByteReader& read);

    // True when one of `installed` is the same file as the face embedded at `resourcePath`.
    // Only the length, the table directory and the 'head' table are read, of either copy, and
    // the pages of the embedded face that this read are given back when it is the same: the
    // face is then drawn from the installed file, never from the embedded copy.
    [[nodiscard]] static bool installedAsSameFile(const QString& resourcePath,
                                                  const QStringList& installed);
};
