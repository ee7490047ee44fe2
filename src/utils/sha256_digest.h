#pragma once

#include <QByteArrayView>
#include <QString>

#include <qcorotask.h>

#include <memory>
#include <optional>

// A SHA-256 digest built piece by piece, on the processor's own SHA instructions where it has
// them (an installer of some hundred megabytes is hashed in a fraction of the time the generic
// code takes). Not copyable; one digest per stream of bytes.
class Sha256Digest final {
public:
    Sha256Digest();
    ~Sha256Digest();
    Sha256Digest(const Sha256Digest&) = delete;
    Sha256Digest& operator=(const Sha256Digest&) = delete;

    void add(QByteArrayView bytes);
    // The digest of everything added, as lower-case hexadecimal. Ends the digest: later add()
    // calls are ignored and hex() gives the same text again.
    [[nodiscard]] QString hex();

    // The digest of the file at `path`, read in pieces on a worker thread; nothing when it
    // cannot be read.
    [[nodiscard]] static QCoro::Task<std::optional<QString>> ofFile(QString path);

private:
    struct State;
    std::unique_ptr<State> m_state;
};
