#include "state/artifact_panel/editable_artifact.h"

#include <QCryptographicHash>

EditableArtifact::EditableArtifact(QObject* parent)
    : Artifact(parent)
{
}

EditableArtifact::~EditableArtifact() = default;

void EditableArtifact::flush() {}

void EditableArtifact::markDirty()
{
    if (m_dirty) {
        return;
    }
    m_dirty = true;
    notify();
}

void EditableArtifact::markClean(const std::optional<QByteArray>& newOriginalBytes)
{
    if (newOriginalBytes) {
        m_original = newOriginalBytes;
    }
    if (!m_dirty) {
        return;
    }
    m_dirty = false;
    notify();
}

QString EditableArtifact::fingerprint() const
{
    return QString::fromLatin1(
        QCryptographicHash::hash(serialize(), QCryptographicHash::Sha256).toHex());
}
