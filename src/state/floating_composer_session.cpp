#include "state/floating_composer_session.h"

FloatingComposerSession::FloatingComposerSession(QObject* parent)
    : QObject(parent)
{
}

void FloatingComposerSession::setDraft(const QString& text)
{
    if (text == m_draft) {
        return;
    }
    m_draft = text;
    Q_EMIT changed();
}

void FloatingComposerSession::focus(const std::optional<QString>& seed)
{
    if (seed) {
        setDraft(*seed);
    }
    Q_EMIT focusRequested();
}
