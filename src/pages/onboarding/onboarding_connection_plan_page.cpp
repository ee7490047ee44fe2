#include "pages/onboarding/onboarding_connection_plan_page.h"

#include "pages/onboarding/onboarding_step_controls.h"
#include "pages/settings/connectors/app_store_connect_setup_page.h"
#include "pages/settings/connectors/google_play_console_setup_page.h"
#include "theme/app_icons.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_advisory_card.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_divider.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/wrap_layout.h"
#include "utils/async_errors.h"
#include "widgets/common/context_utils.h"
#include "widgets/onboarding/connection_plan_rows.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using OnboardingPlanParts::Ink;

// A placeholder row: the glyph's block, name and reason bars, the button's block.
QWidget* connectionPlanShimmerRow()
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 10, 0, 10);
    line->setSpacing(12);
    line->addWidget(new ShimmerLoader(44.0, 44, 6));
    auto* bars = new QWidget;
    auto* column = new QVBoxLayout(bars);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new ShimmerLoader(180.0, 14, 6), 0, Qt::AlignLeft);
    column->addWidget(new ShimmerLoader(std::nullopt, 12, 6));
    line->addWidget(bars, 1);
    line->addWidget(new ShimmerLoader(96.0, 36, 8));
    return row;
}

} // namespace

OnboardingConnectionPlanPage::OnboardingConnectionPlanPage(Params params, QWidget* parent)
    : OnboardingPlanStepPage(std::move(params), params.controller.get(), parent)
    , m_controller(params.controller.release())
{
    setObjectName(QStringLiteral("OnboardingConnectionPlanPage"));
    installFrame(false, QStringLiteral("What I need access to"));
    connect(m_controller, &OnboardingStepController::changed, this,
            &OnboardingConnectionPlanPage::render);
    connect(m_controller, &ConnectionPlanController::failed, this,
            [this](const QString& message) { ContextUtils::safeShowSnackBar(this, message); });
    OnboardingStepControls::refreshOnForeground(this, [this] { refreshPlan(); });
    bootstrap();
}

OnboardingConnectionPlanPage::~OnboardingConnectionPlanPage() = default;

OnboardingConnectionPlanPage::View OnboardingConnectionPlanPage::view() const
{
    if (m_controller->isLoading()) {
        return View::loading;
    }
    if (m_controller->hasNoGoals()) {
        return View::noGoals;
    }
    if (m_controller->loadError() && !m_controller->plan()) {
        return View::loadFailed;
    }
    if (m_controller->isConfirmed()) {
        return View::confirmed;
    }
    return View::content;
}

QString OnboardingConnectionPlanPage::headerLine(int goals)
{
    const QString first = goals == 1 ? QStringLiteral("You picked 1 goal.")
                                     : QStringLiteral("You picked ") + QString::number(goals) +
                                           QStringLiteral(" goals.");
    return first + QStringLiteral(" Here's what I need to work on them.");
}

// ---- actions --------------------------------------------------------------------------------

void OnboardingConnectionPlanPage::bootstrap()
{
    m_controller->bootstrap();
}

void OnboardingConnectionPlanPage::refreshPlan()
{
    m_controller->refreshPlan();
}

void OnboardingConnectionPlanPage::handleConnect(const ConnectionPlanRow& row)
{
    if (m_controller->connectingProvider()) {
        return;
    }
    if (row.setupRoute) {
        AsyncErrors::detach(runSetupPage(row));
        return;
    }
    m_controller->connectRow(row);
}

QCoro::Task<void> OnboardingConnectionPlanPage::runSetupPage(ConnectionPlanRow row)
{
    QPointer<OnboardingConnectionPlanPage> self(this);
    QWidget* page = nullptr;
    if (row.provider == QLatin1String("app_store_connect")) {
        page = new AppStoreConnectSetupPage;
    } else if (row.provider == QLatin1String("google_play_console")) {
        page = new GooglePlayConsoleSetupPage;
    }
    if (!page || m_setupOpen) {
        delete page;
        co_return;
    }
    m_setupOpen = true;
    co_await pushConnectorSetupPage(this, page);
    if (!self) {
        co_return;
    }
    m_setupOpen = false;
    m_controller->reloadPlan();
}

void OnboardingConnectionPlanPage::chooseBilling(const QString& choice)
{
    m_controller->chooseBilling(choice);
}

void OnboardingConnectionPlanPage::requestAssisted(const ConnectionPlanRow& row)
{
    m_controller->requestAssisted(row);
}

void OnboardingConnectionPlanPage::onContinue()
{
    m_controller->onContinue();
}

// ---- drawing --------------------------------------------------------------------------------

void OnboardingConnectionPlanPage::render()
{
    OnboardingPlanParts::clear(m_column);
    switch (view()) {
    case View::loading:
        m_column->addWidget(buildShimmer());
        break;
    case View::noGoals: {
        m_column->addWidget(cardedStateCard(
            {.title = QStringLiteral("Pick your goals first"),
             .message = QStringLiteral("Once you have chosen your goals, I can tell you exactly "
                                       "what I need to work on them.")},
            StateCardStyles::planAccentMessage));
        break;
    }
    case View::loadFailed: {
        m_column->addWidget(cardedStateCard(
            {.title = QStringLiteral("I had trouble loading your access list."),
             .message = QStringLiteral("Check your connection and try again."),
             .actionLabel = QStringLiteral("Try again"),
             .action = [this] { QTimer::singleShot(0, this, [this] { bootstrap(); }); }},
            StateCardStyles::planAccentMessage));
        break;
    }
    case View::confirmed: {
        m_column->addWidget(cardedStateCard(
            {.icon = AppIcons::circleCheck,
             .title = QStringLiteral("Noted."),
             .message = QStringLiteral("You can connect these anytime from Settings.")},
            StateCardStyles::planSuccess));
        break;
    }
    case View::content:
        m_column->addWidget(buildContent());
        break;
    }
    m_column->addStretch(1);
}

QWidget* OnboardingConnectionPlanPage::buildShimmer() const
{
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("plan-placeholder"));
    box->setAccessibleName(QStringLiteral("Loading"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(new ShimmerLoader(280.0, 26, 6), 0, Qt::AlignLeft);
    column->addWidget(new ShimmerLoader(420.0, 14, 6), 0, Qt::AlignLeft);
    for (const auto& [title, rows] : {std::pair{QStringLiteral("Needed for your goals"), 3},
                                      std::pair{QStringLiteral("Helpful but optional"), 2}}) {
        auto* inner = new QWidget;
        auto* innerColumn = new QVBoxLayout(inner);
        innerColumn->setContentsMargins(0, 0, 0, 0);
        innerColumn->setSpacing(0);
        innerColumn->addWidget(new ElegantSectionLabel(title));
        for (int i = 0; i < rows; ++i) {
            innerColumn->addWidget(connectionPlanShimmerRow());
        }
        column->addWidget(new ElegantCard(inner));
    }
    return box;
}

QWidget* OnboardingConnectionPlanPage::buildConnectedStrip() const
{
    auto* inner = new QWidget;
    auto* line = new QHBoxLayout(inner);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto* label = OnboardingPlanParts::text(QStringLiteral("Already working with:"),
                                            TextStyles::rowTitle, Ink::secondary);
    label->setWordWrap(false);
    line->addWidget(label, 0, Qt::AlignTop);
    auto* chips = new QWidget;
    auto* wrap = new WrapLayout(chips, 6, 6);
    for (const ConnectionPlanRow& row : m_controller->plan()->connected) {
        wrap->addWidget(ConnectionPlanRows::pill(row.displayName, true, true));
    }
    line->addWidget(chips, 1);
    auto* card = new ElegantCard(inner);
    card->setObjectName(QStringLiteral("connection-connected-strip"));
    return card;
}

QWidget* OnboardingConnectionPlanPage::buildSection(const QString& title,
                                                    const QList<ConnectionPlanRow>& rows,
                                                    bool optional)
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ElegantSectionLabel(title));
    const bool busy = m_controller->connectingProvider().has_value();
    bool first = true;
    for (const ConnectionPlanRows::DisplayRow& display :
         ConnectionPlanRows::buildDisplayRows(rows)) {
        if (!first) {
            column->addWidget(new ElegantDivider(QMarginsF(56, 0, 0, 0)));
        }
        first = false;
        if (display.isBillingCombo) {
            BillingComboRow::Params params;
            params.rows = display.billingRows;
            params.choice = m_controller->billingChoice();
            params.connectingProvider = m_controller->connectingProvider();
            params.busy = busy;
            params.goalNames = m_controller->goalNames();
            params.optional = optional;
            params.onChoose = [this](const QString& choice) { chooseBilling(choice); };
            column->addWidget(new BillingComboRow(std::move(params)));
            continue;
        }
        ConnectionProviderRow::Params params;
        params.row = display.row;
        params.connecting = m_controller->connectingProvider() == display.row.provider;
        params.busy = busy;
        params.goalNames = m_controller->goalNames();
        params.optional = optional;
        params.requestedCategories = m_controller->requestedCategories();
        const ConnectionPlanRow row = display.row;
        // The action rebuilds the page, the pressed button with it: run it after the press.
        params.onConnect = [this, row] {
            QTimer::singleShot(0, this, [this, row] { handleConnect(row); });
        };
        params.onRequest = [this, row] {
            QTimer::singleShot(0, this, [this, row] { requestAssisted(row); });
        };
        column->addWidget(new ConnectionProviderRow(std::move(params)));
    }
    auto* card = new ElegantCard(inner);
    card->setObjectName(optional ? QStringLiteral("connection-optional")
                                 : QStringLiteral("connection-needed"));
    return card;
}

QWidget* OnboardingConnectionPlanPage::buildNothingNeeded() const
{
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(
        new ElegantSectionLabel(QStringLiteral("Already covered, nothing to connect")));
    for (const NoConnectionNeededEntry& entry : m_controller->plan()->noConnectionNeeded) {
        auto* line = new QWidget;
        auto* wrap = new WrapLayout(line, 8, 4);
        const auto name = m_controller->goalNames().constFind(entry.goalId);
        if (name != m_controller->goalNames().constEnd()) {
            wrap->addWidget(new ElegantToneChip(*name));
        }
        wrap->addWidget(OnboardingPlanParts::text(entry.note, TextStyles::cardText, Ink::tertiary));
        column->addWidget(line);
    }
    auto* card = new ElegantCard(inner);
    card->setObjectName(QStringLiteral("connection-nothing-needed"));
    return card;
}

QWidget* OnboardingConnectionPlanPage::buildContent()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const ConnectionPlanResponse& plan = *m_controller->plan();
    auto* title =
        OnboardingPlanParts::text(QStringLiteral("What I need access to"), TextStyles::hero);
    auto* line = OnboardingPlanParts::text(headerLine(plan.goalCount()), TextStyles::bodyMedium,
                                           Ink::secondary);
    line->setObjectName(QStringLiteral("connection-header-line"));
    auto* header = new QWidget;
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(6);
    headerColumn->addWidget(title);
    headerColumn->addWidget(line);
    column->addWidget(header);
    if (plan.degraded) {
        column->addWidget(new ElegantAdvisoryCard(
            QStringLiteral("Note"),
            QStringLiteral("I could not personalise this list just now. These are sensible "
                           "defaults based on your goals."),
            ElegantTone::warning));
    }
    if (!plan.connected.isEmpty()) {
        column->addWidget(buildConnectedStrip());
    }
    if (!plan.needed.isEmpty()) {
        column->addWidget(
            buildSection(QStringLiteral("Needed for your goals"), plan.needed, false));
    }
    if (!plan.optional.isEmpty()) {
        column->addWidget(
            buildSection(QStringLiteral("Helpful but optional"), plan.optional, true));
    }
    if (!plan.noConnectionNeeded.isEmpty()) {
        column->addWidget(buildNothingNeeded());
    }
    if (plan.isEmpty()) {
        auto* covered = new ElegantCard(OnboardingPlanParts::text(
            QStringLiteral("Everything I need is already connected. You are set."),
            TextStyles::cardText));
        covered->setObjectName(QStringLiteral("connection-all-covered"));
        column->addWidget(covered);
    }

    auto* footer = new QWidget;
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(0, 8, 0, 0);
    footerColumn->setSpacing(10);
    auto* note = OnboardingPlanParts::text(
        QStringLiteral("You can connect these anytime from Settings. Skipping now does not block "
                       "anything."),
        TextStyles::caption, Ink::tertiary);
    note->setAlignment(Qt::AlignRight);
    footerColumn->addWidget(note);
    const QString label =
        m_controller->isSaving() ? QStringLiteral("Saving...") : QStringLiteral("Continue");
    auto* button = new PrimaryButton(
        label, m_controller->isSaving() ? std::function<void()>{} : std::function<void()>([this] {
            QTimer::singleShot(0, this, [this] { onContinue(); });
        }));
    button->setObjectName(QStringLiteral("connection-continue"));
    button->setAccessibleName(label);
    footerColumn->addWidget(button, 0, Qt::AlignRight);
    column->addWidget(footer);
    return box;
}
