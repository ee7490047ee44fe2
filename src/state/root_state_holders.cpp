#include "state/root_state_holders.h"

#include "state/active_screen_context.h"
#include "state/ads_view_model.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/attachment_staging_controller.h"
#include "state/dashboard/widget_orchestrator.h"
#include "state/dashboard_config_view_model.h"
#include "state/floating_composer_session.h"
#include "state/scope_context_view_model.h"
#include "state/team_context_view_model.h"
#include "state/theme_provider.h"
#include "state/vertical_onboarding_provider.h"
#include "state/zoom_provider.h"

namespace {
template <typename T> T& lazy(std::unique_ptr<T>& slot)
{
    if (!slot) {
        slot = std::make_unique<T>();
    }
    return *slot;
}
} // namespace

RootStateHolders::RootStateHolders()
{
    // Every tree installs the same receiver, so a restart leaves the link as it was.
    ScopeContextViewModel::setScopeReceiver(
        [](WidgetOrchestrator& orchestrator, const std::optional<QString>& scope) {
            orchestrator.setScope(scope);
        });
}

RootStateHolders::~RootStateHolders()
{
    // Reverse order of provision, so later holders never outlive the ones they may read.
    m_activeScreenContext.reset();
    m_attachmentStaging.reset();
    m_floatingComposer.reset();
    m_ads.reset();
    m_dashboardConfig.reset();
    m_verticalOnboarding.reset();
    m_zoom.reset();
    m_theme.reset();
    m_artifactPanel.reset();
    m_scopeContext.reset();
    m_teamContext.reset();
}

TeamContextViewModel& RootStateHolders::teamContext()
{
    return lazy(m_teamContext);
}
ScopeContextViewModel& RootStateHolders::scopeContext()
{
    return lazy(m_scopeContext);
}
ArtifactPanelController& RootStateHolders::artifactPanel()
{
    return lazy(m_artifactPanel);
}
ThemeProvider& RootStateHolders::theme()
{
    return lazy(m_theme);
}
ZoomProvider& RootStateHolders::zoom()
{
    return lazy(m_zoom);
}
VerticalOnboardingProvider& RootStateHolders::verticalOnboarding()
{
    return lazy(m_verticalOnboarding);
}
DashboardConfigViewModel& RootStateHolders::dashboardConfig()
{
    return lazy(m_dashboardConfig);
}
AdsViewModel& RootStateHolders::ads()
{
    return lazy(m_ads);
}
FloatingComposerSession& RootStateHolders::floatingComposer()
{
    return lazy(m_floatingComposer);
}
AttachmentStagingController& RootStateHolders::attachmentStaging()
{
    return lazy(m_attachmentStaging);
}
ActiveScreenContext& RootStateHolders::activeScreenContext()
{
    return lazy(m_activeScreenContext);
}

int RootStateHolders::createdCount() const
{
    return int(bool(m_teamContext)) + int(bool(m_scopeContext)) + int(bool(m_artifactPanel)) +
           int(bool(m_theme)) + int(bool(m_zoom)) + int(bool(m_verticalOnboarding)) +
           int(bool(m_dashboardConfig)) + int(bool(m_ads)) + int(bool(m_floatingComposer)) +
           int(bool(m_attachmentStaging)) + int(bool(m_activeScreenContext));
}
