#include "services/artifact_panel/editable_video_artifact.h"

EditableVideoArtifact::EditableVideoArtifact(QObject* parent)
    : EditableArtifact(parent)
{
}

void EditableVideoArtifact::setSpeed(double factor)
{
    if (factor == m_speed) {
        return;
    }
    m_speed = factor;
    setDirty(true);
}

void EditableVideoArtifact::setCropping(bool cropping)
{
    if (cropping == m_cropping) {
        return;
    }
    m_cropping = cropping;
    Q_EMIT changed();
}

void EditableVideoArtifact::resetAll()
{
    m_cropping = false;
    m_speed = 1.0;
    Q_EMIT changed();
}

QByteArray EditableVideoArtifact::serialize() const
{
    return {};
}
