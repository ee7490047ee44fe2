#include "services/artifact_panel/editable_video_artifact.h"

#include <QCryptographicHash>

#include <stdexcept>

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
    const bool wasDirty = isDirty();
    markDirty();
    if (wasDirty) {
        notify();
    }
}

void EditableVideoArtifact::setCropping(bool cropping)
{
    if (cropping == m_cropping) {
        return;
    }
    m_cropping = cropping;
    notify();
}

void EditableVideoArtifact::resetAll()
{
    m_cropping = false;
    m_speed = 1.0;
    notify();
}

void EditableVideoArtifact::flush()
{
    throw std::runtime_error("The video couldn't be built, so there's nothing to save yet.");
}

QByteArray EditableVideoArtifact::serialize() const
{
    throw std::runtime_error("Video has not been built yet — call flush() before serialize().");
}

QString EditableVideoArtifact::fingerprint() const
{
    const QByteArray params = QByteArrayLiteral("speed=") + QByteArray::number(m_speed);
    return QStringLiteral("video:") +
           QString::fromLatin1(
               QCryptographicHash::hash(params, QCryptographicHash::Sha256).toHex());
}
