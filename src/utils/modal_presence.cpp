#include "utils/modal_presence.h"

ModalPresence& ModalPresence::instance()
{
    static auto* presence = new ModalPresence();
    return *presence;
}

void ModalPresence::enter()
{
    ++m_count;
    Q_EMIT countChanged(m_count);
}

void ModalPresence::exit()
{
    if (m_count == 0) {
        return;
    }
    --m_count;
    Q_EMIT countChanged(m_count);
}
