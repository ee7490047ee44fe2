#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// An artifact open for editing in the panel: it knows whether it holds unsaved edits and the
// fingerprint of its serialised bytes. The panel's format buffers derive from it.
class EditableArtifact : public QObject {
    Q_OBJECT
public:
    explicit EditableArtifact(QObject* parent = nullptr);
    ~EditableArtifact() override;

    [[nodiscard]] bool isDirty() const { return m_dirty; }
    // Clears the dirty flag; notifies only when it was set.
    void markClean();
    // Lower-case hex SHA-256 of serialize().
    [[nodiscard]] QString fingerprint() const;
    // The artifact's bytes as they would be saved.
    [[nodiscard]] virtual QByteArray serialize() const = 0;

Q_SIGNALS:
    void changed();

protected:
    // Sets the flag and notifies (every call notifies, even when the flag stays).
    void setDirty(bool dirty);

private:
    bool m_dirty = false;
};
