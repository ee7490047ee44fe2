#include "services/artifact_panel/editable_artifact.h"

#include <QCryptographicHash>

EditableArtifact::EditableArtifact(QObject* parent)
    : QObject(parent)
{
}

EditableArtifact::~EditableArtifact() = default;

void EditableArtifact::markClean()
{
    if (!m_dirty) {
        return;
    }
    m_dirty = false;
    Q_EMIT changed();
}

QString EditableArtifact::fingerprint() const
{
    return QString::fromLatin1(
        QCryptographicHash::hash(serialize(), QCryptographicHash::Sha256).toHex());
}

void EditableArtifact::setDirty(bool dirty)
{
    m_dirty = dirty;
    Q_EMIT changed();
}
