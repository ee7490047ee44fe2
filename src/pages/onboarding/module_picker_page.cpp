#include "pages/onboarding/module_picker_page.h"

#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "services/net/onboarding_http_override.h"
#include "services/rest/onboarding/onboarding_team_invites_api.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "state/onboarding/module_picker_commit.h"
#include "theme/app_theme.h"
#include "theme/ui/shell/onboarding_chrome_shell.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"
#include "widgets/onboarding/areas_picker_card.h"
#include "widgets/onboarding/onboarding_layout.h"
#include "widgets/onboarding/onboarding_progress_strip.h"
#include "widgets/onboarding/substeps/substep_descriptor.h"
#include "widgets/onboarding/team_invites_card.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {

// The onboarding frame of both pages: a progress strip that reads its own progress and the
// options menu.
OnboardingChromeShell* stepFrame(QWidget* content, double maxWidth, ThemeProvider* theme,
                                 DioClient& client, const QString& userName, bool showBack,
                                 std::function<void()> onBack)
{
    QScrollArea* body = OnboardingLayout::scrollColumn(content, maxWidth, 32, 40);
    OnboardingChromeShell::Params shell;
    shell.body = body;
    shell.progressStrip = OnboardingPlanParts::readingStrip(
        std::make_shared<const OnboardingWalkerApi>(client), userName);
    shell.showBack = showBack;
    shell.onBack = std::move(onBack);
    shell.showSkip = true;
    shell.theme = theme;
    return new OnboardingChromeShell(std::move(shell));
}

} // namespace

ModulePickerPage::ModulePickerPage(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("ModulePickerPage"));
    std::shared_ptr<const OnboardingWalkerApi> cardApi =
        m_params.cardApi
            ? m_params.cardApi
            : std::make_shared<const OnboardingWalkerApi>(OnboardingHttpOverride::clientOrShared());
    m_card = new AreasPickerCard([this](const SubstepResult& result) { commit(result); },
                                 [cardApi] { return cardApi->generateModulePicker(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stepFrame(m_card, 720, m_params.theme,
                                OnboardingHttpOverride::clientOrShared(), m_params.userName, false,
                                {}));
}

void ModulePickerPage::commit(const SubstepResult& result)
{
    if (m_committing) {
        return;
    }
    m_committing = true;
    // The card ignores all input while the commit runs.
    m_card->setEnabled(false);
    AsyncErrors::detach(runCommit(result.editedOutputs));
}

QCoro::Task<void> ModulePickerPage::runCommit(nlohmann::ordered_json outputs)
{
    QPointer<ModulePickerPage> self(this);
    Q_ASSERT(m_params.client);
    DioClient* client = m_params.client;
    auto committing = settle([client, outputs = std::move(outputs)]() mutable {
        return commitModulePicker(*client, std::move(outputs));
    });
    if (const std::exception_ptr failure = (co_await std::move(committing)).failure) {
        debugPrint(lcOnboarding(), QStringLiteral("[ModulePickerPage] commit failed: ") +
                                       AsyncErrors::describe(failure));
        if (self) {
            m_committing = false;
            m_card->setEnabled(true);
            showError(this, QString::fromUtf8(kCommitFailed));
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    // Committing stays set while the page leaves.
    const auto go = m_params.go;
    if (go) {
        go(QStringLiteral("/onboarding/walker"));
    }
}

TeamInvitesPage::TeamInvitesPage(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("TeamInvitesPage"));
    DioClient& client =
        m_params.client ? *m_params.client : OnboardingHttpOverride::clientOrShared();
    auto invitesApi = std::make_shared<const OnboardingTeamInvitesApi>(client);
    auto* card = new TeamInvitesCard(
        [this](const TeamInvitesSaveResult&) {
            const auto go = m_params.go;
            if (go) {
                go(QStringLiteral("/onboarding/walker"));
            }
        },
        [invitesApi](QList<TeamInvite> invites) { return invitesApi->save(std::move(invites)); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_shell =
        stepFrame(card, 640, m_params.theme, client, m_params.userName, true, [this] { back(); });
    layout->addWidget(m_shell);
}

void TeamInvitesPage::back()
{
    if (m_goingBack) {
        return;
    }
    m_goingBack = true;
    AsyncErrors::detach(runBack());
}

QCoro::Task<void> TeamInvitesPage::runBack()
{
    QPointer<TeamInvitesPage> self(this);
    const OnboardingWalkerApi api(m_params.client ? *m_params.client
                                                  : OnboardingHttpOverride::clientOrShared());
    bool moved = false;
    try {
        moved = co_await api.goBack();
    } catch (...) {
        moved = false;
    }
    if (!self) {
        co_return;
    }
    if (moved) {
        const auto go = m_params.go;
        if (go) {
            go(QStringLiteral("/onboarding/walker"));
        }
        co_return;
    }
    m_goingBack = false;
    m_canGoBack = false;
    if (PageBackButton* button =
            static_cast<OnboardingChromeShell*>(m_shell)->topBar()->backButton()) {
        button->setVisible(false);
    }
}
