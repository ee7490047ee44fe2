#include "state/studio/video_compose_session.h"

VideoComposeSession::VideoComposeSession(SaveCallback save, QObject* parent)
    : EditorSessionContract(parent)
    , m_save(std::move(save))
{
}

VideoComposeSession::~VideoComposeSession() = default;

QCoro::Task<void> VideoComposeSession::save()
{
    if (m_save) {
        QCoro::Task<void> saving = m_save();
        co_await std::move(saving);
    }
}

void VideoComposeSession::reportDirty(bool dirty)
{
    if (dirty == m_dirty) {
        return;
    }
    m_dirty = dirty;
    addDirty(dirty);
}
