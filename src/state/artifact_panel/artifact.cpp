#include "state/artifact_panel/artifact.h"

Artifact::Artifact(QObject* parent)
    : QObject(parent)
{
}

Artifact::~Artifact() = default;

void Artifact::onVisibilityChanged(bool visible)
{
    Q_UNUSED(visible);
}

void Artifact::dispose()
{
    if (m_disposed) {
        return;
    }
    release();
    m_disposed = true;
    disconnect(this, &Artifact::changed, nullptr, nullptr);
}

void Artifact::release() {}

void Artifact::notify()
{
    if (!m_disposed) {
        Q_EMIT changed();
    }
}
