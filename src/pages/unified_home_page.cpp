#include "pages/unified_home_page.h"

#include "state/dashboard/home_session_load.h"
#include "state/team_context_view_model.h"
#include "theme/app_theme.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/home/home_context_bridge.h"

#include <QPainter>
#include <QStackedLayout>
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
    m_stack = new QStackedLayout(this);

    m_skeleton = new QWidget;
    m_skeleton->setAccessibleName(tr("Loading home"));
    auto* bones = new QVBoxLayout(m_skeleton);
    bones->setContentsMargins(16, 16, 16, 16);
    bones->setSpacing(12);
    bones->addWidget(new ShimmerLoader(40.0, 40, 20, ShimmerLoader::Shape::circle));
    bones->addSpacing(24);
    bones->addWidget(new ShimmerLoader(ShimmerLoader::kFill, 180, 6));
    bones->addWidget(new ShimmerLoader(ShimmerLoader::kFill, 14, 4));
    bones->addWidget(new ShimmerLoader(220.0, 14, 4));
    bones->addStretch(1);
    m_stack->addWidget(m_skeleton);

    m_error = new QWidget;
    auto* column = new QVBoxLayout(m_error);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    auto* title = new StyledTextLabel(tr("Unable to load home"), AppTheme::headlineSmall,
                                      [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    m_errorText = new StyledTextLabel(QString(), AppTheme::bodyMedium,
                                      [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_errorText->setAlignment(Qt::AlignHCenter);
    m_errorText->setWordWrap(true);
    column->addSpacing(8);
    column->addWidget(m_errorText);
    column->addSpacing(16);
    QPointer<UnifiedHomePage> self(this);
    auto* retry = new PrimaryButton(tr("Retry"), [self] {
        if (self) {
            self->m_load->load();
        }
    });
    m_retry = retry;
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_stack->addWidget(m_error);

    HomeSessionLoad::Readers readers{.cached = m_env.cachedSession, .fetch = m_env.fetchSession};
    // Restores the stored workspace when the session lists memberships and none is active.
    readers.prepare = [team = m_env.team](SessionContext session) -> QCoro::Task<void> {
        if (team && !session.teamMembershipsOrEmpty().isEmpty() && !team->currentLeaderId()) {
            co_await team->restoreFromStorage();
        }
    };
    m_load = new HomeSessionLoad(std::move(readers), this);
    connect(m_load, &HomeSessionLoad::changed, this, &UnifiedHomePage::showPhase);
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
    switch (m_load->phase()) {
    case HomeSessionLoad::Phase::loading:
        m_loadError.reset();
        m_stack->setCurrentWidget(m_skeleton);
        return;
    case HomeSessionLoad::Phase::failed: {
        const std::optional<QString>& failure = m_load->failure();
        m_loadError = failure && !failure->isEmpty() ? *failure : tr("Please try again");
        showError();
        return;
    }
    case HomeSessionLoad::Phase::ready:
        showHome(*m_load->session());
        return;
    }
}

void UnifiedHomePage::showError()
{
    m_errorText->setText(m_loadError.value_or(QString()));
    m_stack->setCurrentWidget(m_error);
}

void UnifiedHomePage::showHome(const SessionContext& session)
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
    m_stack->addWidget(bridge);
    m_stack->setCurrentWidget(bridge);
}
