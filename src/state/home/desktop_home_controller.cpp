#include "state/home/desktop_home_controller.h"

#include "state/floating_composer_session.h"

DesktopHomeController::DesktopHomeController(FloatingComposerSession* session, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_presets(InteractionPreset::quickPresets())
{
}

void DesktopHomeController::choose(qsizetype index)
{
    if (index < 0 || index >= m_presets.size() || !m_session) {
        return;
    }
    m_session->setDraft(m_presets.at(index).prompt);
}
