#pragma once

#include <memory>

class TeamContextViewModel;
class ScopeContextViewModel;
class ArtifactPanelController;
class ThemeProvider;
class ZoomProvider;
class VerticalOnboardingProvider;
class DashboardConfigViewModel;
class AdsViewModel;
class FloatingComposerSession;
class AttachmentStagingController;
class ActiveScreenContext;

// The eleven app-wide state holders of the root. Each is made by its default constructor the
// first time it is read and lives until the tree is discarded (a raised restart counter).
class RootStateHolders final {
public:
    RootStateHolders();
    ~RootStateHolders();
    RootStateHolders(const RootStateHolders&) = delete;
    RootStateHolders& operator=(const RootStateHolders&) = delete;

    [[nodiscard]] TeamContextViewModel& teamContext();
    [[nodiscard]] ScopeContextViewModel& scopeContext();
    [[nodiscard]] ArtifactPanelController& artifactPanel();
    [[nodiscard]] ThemeProvider& theme();
    [[nodiscard]] ZoomProvider& zoom();
    [[nodiscard]] VerticalOnboardingProvider& verticalOnboarding();
    [[nodiscard]] DashboardConfigViewModel& dashboardConfig();
    [[nodiscard]] AdsViewModel& ads();
    [[nodiscard]] FloatingComposerSession& floatingComposer();
    [[nodiscard]] AttachmentStagingController& attachmentStaging();
    [[nodiscard]] ActiveScreenContext& activeScreenContext();

    // How many holders have been made so far (tests and diagnostics).
    [[nodiscard]] int createdCount() const;

private:
    // Declared in the order the root provides them; destroyed in reverse.
    std::unique_ptr<TeamContextViewModel> m_teamContext;
    std::unique_ptr<ScopeContextViewModel> m_scopeContext;
    std::unique_ptr<ArtifactPanelController> m_artifactPanel;
    std::unique_ptr<ThemeProvider> m_theme;
    std::unique_ptr<ZoomProvider> m_zoom;
    std::unique_ptr<VerticalOnboardingProvider> m_verticalOnboarding;
    std::unique_ptr<DashboardConfigViewModel> m_dashboardConfig;
    std::unique_ptr<AdsViewModel> m_ads;
    std::unique_ptr<FloatingComposerSession> m_floatingComposer;
    std::unique_ptr<AttachmentStagingController> m_attachmentStaging;
    std::unique_ptr<ActiveScreenContext> m_activeScreenContext;
};
