#include "theme/ui/elegant_popup_handle.h"

ElegantPopupHandle::ElegantPopupHandle()
    : m_state(std::make_shared<State>())
{
    m_state->dismissed = true;
}

ElegantPopupHandle::ElegantPopupHandle(std::function<void()> close)
    : m_state(std::make_shared<State>())
{
    m_state->close = std::move(close);
}

bool ElegantPopupHandle::isDismissed() const
{
    return m_state->dismissed;
}

void ElegantPopupHandle::dismiss() const
{
    if (m_state->dismissed) {
        return;
    }
    m_state->dismissed = true;
    // Moved out first: the callback may drop the last other copy of this handle.
    const std::function<void()> close = std::move(m_state->close);
    m_state->close = nullptr;
    if (close) {
        close();
    }
}

void ElegantPopupHandle::markDismissed() const
{
    m_state->dismissed = true;
    m_state->close = nullptr;
}
