#include "theme/ui/force_update_gate.h"

#include "services/platform/app_version.h"
#include "services/platform/update_service.h"
#include "theme/ui/shell/force_update_blocker.h"

#include <QVBoxLayout>

ForceUpdateGate::ForceUpdateGate(ChildFactory childFactory, QWidget* parent)
    : QWidget(parent)
    , m_factory(std::move(childFactory))
{
    setObjectName(QStringLiteral("ForceUpdateGate"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto& updates = UpdateService::instance();
    connect(&updates, &UpdateService::updateRequiredChanged, this, &ForceUpdateGate::rebuild);
    connect(&updates, &UpdateService::requiredWithoutNewerBuildChanged, this,
            &ForceUpdateGate::rebuild);
    connect(&updates, &UpdateService::availableUpdateChanged, this, [this] {
        if (m_blocker && !m_blocker->isNothingNewer()) {
            m_blocker->setUpdate(UpdateService::instance().availableUpdate());
        }
    });
    rebuild();
}

ForceUpdateGate::ForceUpdateGate(QWidget* child, QWidget* parent)
    : ForceUpdateGate(ChildFactory([child] { return child; }), parent)
{
    // A child the factory never handed over (blocked from the start) is still owned here.
    if (child && !m_child) {
        child->setParent(this);
        child->hide();
        m_child = child;
    }
}

void ForceUpdateGate::rebuild()
{
    const auto& updates = UpdateService::instance();
    const bool required = updates.updateRequired();
    if (required || updates.requiredWithoutNewerBuild()) {
        if (m_child) {
            m_child->hide();
        }
        if (m_blocker && m_blocker->isNothingNewer() == required) {
            m_blocker->hide();
            m_blocker->deleteLater();
            m_blocker.clear();
        }
        if (!m_blocker) {
            if (required) {
                m_blocker = new ForceUpdateBlocker(updates.availableUpdate(), this);
            } else {
                m_blocker = new ForceUpdateBlocker(
                    ForceUpdateBlocker::NothingNewer{updates.refusedRequiredVersion(),
                                                     AppVersion::version()},
                    this);
            }
            layout()->addWidget(m_blocker);
        }
        m_blocker->show();
        return;
    }
    if (m_blocker) {
        m_blocker->hide();
        m_blocker->deleteLater();
        m_blocker.clear();
    }
    if (!m_child && m_factory) {
        m_child = m_factory();
        if (m_child) {
            layout()->addWidget(m_child);
        }
    }
    if (m_child) {
        m_child->show();
    }
}
