#include "state/team_context_view_model.h"

TeamContextViewModel::TeamContextViewModel(QObject* parent) : QObject(parent) {}

void TeamContextViewModel::setActiveTeamCallback(std::function<void()> callback)
{
    m_activeTeamCallback = std::move(callback);
}
