#include "pages/supporters/support_join_page.h"

#include "pages/supporters/supporter_page_parts.h"
#include "state/supporters/supporter_rules.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/supporter_colours.h"
#include "theme/text_styles.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/kit/phase_binding.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/toasts.h"
#include "theme/ui/kit/state_parts.h"
#include "utils/async_errors.h"

#include <QVBoxLayout>

namespace {

SupporterParts::Tone indigoTone()
{
    return [](const QWidget*) { return QColor::fromRgba(SupporterColours::kIndigo); };
}

} // namespace

SupportJoinPage::SupportJoinPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_controller(m_env.controller.release())
{
    Q_ASSERT(m_controller);
    m_controller->setParent(this);
    setObjectName(QStringLiteral("SupportJoinPage"));
    m_states = new PageStates({
        .error = retryStateCard(
            {.icon = AppIcons::circleExclamationPoint, .actionLabel = QStringLiteral("Try Again")},
            StateCardStyles::supporterError, SupporterRules::errorMessage),
        .content =
            [this] {
                return m_controller->phase() == SupportJoinController::Phase::confirmed
                           ? buildConfirmed()
                           : buildInitial();
            },
    });
    m_phases.phase = [this] { return pagePhaseOf(m_controller->phase()); };
    m_phases.errorText = [this] { return m_controller->error().value_or(QString()); };
    m_phases.retry = [this] { AsyncErrors::detach(m_controller->load()); };
    // The busy flag changes the buttons: the body is built again on every change.
    m_phases.rebuildContent = true;
    auto* layout = SupporterParts::column(this);
    layout->addWidget(
        new PageTopBar({.title = QStringLiteral("Support Leader"), .showBack = true}));
    layout->addWidget(m_states, 1);

    connect(m_controller, &SupportJoinController::changed, this, &SupportJoinPage::refresh);
    connect(m_controller, &SupportJoinController::upgraded, this, [this] {
        showSuccess(this, QStringLiteral("Upgraded to Office Bot"));
        if (m_env.go) {
            m_env.go(QStringLiteral("/supporter-home"));
        }
    });
    connect(m_controller, &SupportJoinController::leaveForHome, this, [this] {
        if (m_env.go) {
            m_env.go(QStringLiteral("/supporter-home"));
        }
    });
    refresh();
    AsyncErrors::detach(m_controller->load());
}

SupportJoinPage::~SupportJoinPage() = default;

void SupportJoinPage::refresh()
{
    applyPhase(m_states, m_phases);
}

QWidget* SupportJoinPage::buildLeaderCard()
{
    const MorvestaCardLeaderInfo& leader = *m_controller->card()->leader();
    auto* inner = new QWidget;
    auto* column = SupporterParts::column(inner, 12);
    column->setContentsMargins(24, 24, 24, 24);
    column->addWidget(new SupporterParts::InitialAvatar(SupporterRules::initialOf(leader.name()),
                                                        72, indigoTone(), false),
                      0, Qt::AlignHCenter);
    column->addWidget(SupporterParts::text(leader.name(), TextStyles::headlineSmall, {}, false,
                                           Qt::AlignHCenter));
    if (leader.introduction() && !leader.introduction()->isEmpty()) {
        column->addWidget(SupporterParts::text(*leader.introduction(), TextStyles::bodyMedium,
                                               AppTheme::txtSecondary, false, Qt::AlignHCenter));
    }
    auto* shaded = SupporterParts::box(
        SupporterParts::text(QStringLiteral("Show your support for this leader"),
                             TextStyles::labelMedium, {}, false, Qt::AlignHCenter));
    shaded->setPadding(QMarginsF(16, 12, 16, 12));
    QColor tint = QColor::fromRgba(SupporterColours::kIndigo);
    tint.setAlphaF(0.08);
    shaded->setBackgroundColor(tint);
    shaded->setBorderColor(QColor(Qt::transparent));
    shaded->setBorderRadius(10);
    column->addWidget(shaded);
    return SupporterParts::box(inner);
}

QWidget* SupportJoinPage::buildInitial()
{
    auto* body = new QWidget;
    auto* column = SupporterParts::column(body, 16);
    column->setContentsMargins(24, 24, 24, 24);
    column->addWidget(buildLeaderCard());
    auto* pledge = new CleanButton(QStringLiteral("Pledge My Support"), CleanButtonVariant::primary,
                                   [this] { AsyncErrors::detach(m_controller->pledge()); });
    pledge->setObjectName(QStringLiteral("pledgeButton"));
    pledge->setAccessibleName(QStringLiteral("Pledge My Support"));
    pledge->setLoading(m_controller->isBusy());
    column->addWidget(SupporterParts::fullWidth(pledge));
    column->addStretch(1);
    return SupporterParts::scrolling(body);
}

QWidget* SupportJoinPage::buildConfirmed()
{
    auto* body = new QWidget;
    auto* column = SupporterParts::column(body, 16);
    column->setContentsMargins(24, 24, 24, 24);
    column->addStretch(1);
    column->addWidget(
        new LineIconView(AppIcons::circleCheck, 64,
                         [](const QWidget*) { return QColor::fromRgba(SupporterColours::kGreen); }),
        0, Qt::AlignHCenter);
    column->addWidget(SupporterParts::text(QStringLiteral("Successfully Confirmed!"),
                                           TextStyles::headlineMedium, {}, false,
                                           Qt::AlignHCenter));
    column->addWidget(SupporterParts::text(
        QStringLiteral("You are now supporting ") + m_controller->leaderName() +
            QStringLiteral(" as a Goal Supporter"),
        TextStyles::bodyMedium, AppTheme::txtSecondary, false, Qt::AlignHCenter));
    column->addSpacing(8);
    auto* office = new CleanButton(
        QStringLiteral("Register as Office Bot"), CleanButtonVariant::outline,
        m_controller->isBusy() ? std::function<void()>() : std::function<void()>([this] {
            AsyncErrors::detach(m_controller->registerOfficeBot());
        }));
    office->setObjectName(QStringLiteral("officeBotButton"));
    office->setAccessibleName(QStringLiteral("Register as Office Bot"));
    column->addWidget(SupporterParts::fullWidth(office));
    auto* home = new CleanButton(QStringLiteral("Go to Home"), CleanButtonVariant::primary,
                                 [this] { AsyncErrors::detach(m_controller->goHome()); });
    home->setObjectName(QStringLiteral("goHomeButton"));
    home->setAccessibleName(QStringLiteral("Go to Home"));
    column->addWidget(SupporterParts::fullWidth(home));
    column->addStretch(1);
    return SupporterParts::scrolling(body);
}
