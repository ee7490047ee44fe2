#include "state/scope_context_view_model.h"

ScopeContextViewModel::ScopeContextViewModel(QObject* parent) : QObject(parent) {}

void ScopeContextViewModel::onActiveTeamChanged()
{
    ++m_activeTeamChanges;
}
