#pragma once

#include "services/artifacts/document_format.h"
#include "state/artifact_panel/artifact.h"

#include <QByteArray>
#include <QString>

#include <optional>

// An artifact whose bytes the client holds and can save back or copy: the markdown, CSV and
// spreadsheet buffers and the video and audio edit buffers. It keeps the clean snapshot (the
// bytes as loaded or last saved) and whether its content differs from it.
class EditableArtifact : public Artifact {
    Q_OBJECT
public:
    explicit EditableArtifact(QObject* parent = nullptr);
    ~EditableArtifact() override;

    [[nodiscard]] bool isDirty() const { return m_dirty; }
    // The bytes as loaded or last saved; none for a buffer that has no snapshot.
    [[nodiscard]] const std::optional<QByteArray>& originalBytes() const { return m_original; }
    [[nodiscard]] virtual DocumentFormat format() const = 0;
    // The current content as bytes of format(). May fail for a buffer that is not built yet.
    [[nodiscard]] virtual QByteArray serialize() const = 0;
    // Completes pending work before serialize(); nothing for the text, CSV and spreadsheet
    // buffers.
    virtual void flush();
    // Sets the flag and notifies when the buffer was clean; nothing when it is already dirty.
    void markDirty();
    // Takes the given bytes as the clean snapshot, then clears the flag, notifying only when it
    // was set.
    virtual void markClean(const std::optional<QByteArray>& newOriginalBytes = std::nullopt);
    // Lower-case hex SHA-256 of serialize().
    [[nodiscard]] QString fingerprint() const override;

protected:
    void setOriginalBytes(std::optional<QByteArray> bytes) { m_original = std::move(bytes); }

private:
    bool m_dirty = false;
    std::optional<QByteArray> m_original;
};
