#include "pages/unified_home_page.h"

#include "state/dashboard/home_session_load.h"
#include "state/team_context_view_model.h"
#include "theme/app_theme.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/home/home_context_bridge.h"

#include <QPainter>
#include <QVBoxLayout>

UnifiedHomePage::UnifiedHomePage(std::optional<QString> conversationId, std::optional<QString> from,
                                 Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_conversationId(std::move(conversationId))
    , m_from(std::move(from))
    , m_env(std::move(environment))
{
    if (!m_env.home.team) {
        m_env.home.team = m_env.team;
    }
    QPointer<UnifiedHomePage> self(this);
    PageStates::Builders builders;
    builders.loading = [] {
        auto* skeleton = new QWidget;
        skeleton->setAccessibleName(tr("Loading home"));
        auto* bones = new QVBoxLayout(skeleton);
        bones->setContentsMargins(16, 16, 16, 16);
        bones->setSpacing(12);
        bones->addWidget(new ShimmerLoader(40.0, 40, 20, ShimmerLoader::Shape::circle));
        bones->addSpacing(24);
        bones->addWidget(new ShimmerLoader(ShimmerLoader::kFill, 180, 6));
        bones->addWidget(new ShimmerLoader(ShimmerLoader::kFill, 14, 4));
        bones->addWidget(new ShimmerLoader(220.0, 14, 4));
        bones->addStretch(1);
        return skeleton;
    };
    builders.error = [self](const QString& message, std::function<void()> retry) {
        auto* error = new QWidget;
        auto* column = new QVBoxLayout(error);
        column->setContentsMargins(24, 24, 24, 24);
        column->addStretch(1);
        auto* title = new StyledTextLabel(tr("Unable to load home"), AppTheme::headlineSmall,
                                          [](const QWidget* w) { return AppTheme::txtPrimary(w); });
        title->setAlignment(Qt::AlignHCenter);
        column->addWidget(title);
        auto* text = new StyledTextLabel(message, AppTheme::bodyMedium, [](const QWidget* w) {
            return AppTheme::txtSecondary(w);
        });
        text->setAlignment(Qt::AlignHCenter);
        text->setWordWrap(true);
        column->addSpacing(8);
        column->addWidget(text);
        column->addSpacing(16);
        auto* again = new PrimaryButton(tr("Retry"), std::move(retry));
        if (self) {
            self->m_retry = again;
        }
        column->addWidget(again, 0, Qt::AlignHCenter);
        column->addStretch(1);
        return error;
    };
    builders.content = [self]() -> QWidget* { return self->buildHome(*self->m_load->session()); };
    m_states = new PageStates(std::move(builders));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_states);
    m_phases.phase = [self] {
        if (self->m_load->phase() == HomeSessionLoad::Phase::loading) {
            return PageStates::Phase::loading;
        }
        return self->m_load->phase() == HomeSessionLoad::Phase::failed ? PageStates::Phase::error
                                                                       : PageStates::Phase::content;
    };
    HomeSessionLoad::Readers readers{.cached = m_env.cachedSession, .fetch = m_env.fetchSession};
    // Restores the stored workspace when the session lists memberships and none is active.
    readers.prepare = [team = m_env.team](SessionContext session) -> QCoro::Task<void> {
        if (team && !session.teamMembershipsOrEmpty().isEmpty() && !team->currentLeaderId()) {
            co_await team->restoreFromStorage();
        }
    };
    m_load = new HomeSessionLoad(std::move(readers), this);
    m_phases.errorText = [self] { return self->m_loadError.value_or(QString()); };
    m_phases.retry = [self] {
        if (self) {
            self->m_load->load();
        }
    };
    connect(m_load, &HomeSessionLoad::changed, this, &UnifiedHomePage::showPhase);
    showPhase();
    m_load->load();
}

UnifiedHomePage::~UnifiedHomePage() = default;

bool UnifiedHomePage::isLoading() const
{
    return m_load->isLoading();
}

void UnifiedHomePage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), AppTheme::bg(this));
}

void UnifiedHomePage::showPhase()
{
    if (m_load->phase() == HomeSessionLoad::Phase::failed) {
        const std::optional<QString>& failure = m_load->failure();
        m_loadError = failure && !failure->isEmpty() ? *failure : tr("Please try again");
    } else if (m_load->phase() == HomeSessionLoad::Phase::loading) {
        m_loadError.reset();
    }
    applyPhase(m_states, m_phases);
}

QWidget* UnifiedHomePage::buildHome(const SessionContext& session)
{
    const TeamContextViewModel* team = m_env.team.data();
    HomeContextBridge::Fields fields;
    fields.hasOwnWorkspace = session.hasOwnWorkspace();
    fields.hasTeamMemberships = !session.teamMembershipsOrEmpty().isEmpty();
    fields.activeMembership = team ? team->currentTeam() : std::nullopt;
    fields.teamMemberships = session.teamMemberships();
    fields.permissions = team ? team->permissions() : nullptr;
    MobileHomePage::Inputs inputs{m_conversationId, m_from, fields.hasTeamMemberships};
    auto* bridge = new HomeContextBridge(std::move(fields));
    // Built as the bridge's child: the page reads the bridge while it is being built.
    m_home = new MobileHomePage(std::move(inputs), m_env.home, bridge);
    bridge->layout()->addWidget(m_home);
    return bridge;
}
