#include "pages/onboarding/vertical_onboarding_flow.h"

#include "data/vertical_config.h"
#include "pages/onboarding/onboarding_entry_parts.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "state/onboarding/vertical_flow_rules.h"
#include "state/vertical_onboarding_provider.h"
#include "theme/app_theme.h"
#include "theme/data_colours.h"
#include "theme/ui/circular_loader.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/elegant/elegant_choice_card.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "widgets/onboarding/onboarding_layout.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The glyphs of the verticals and their options.
AppIcon verticalIcon(const QString& id)
{
    static const QList<std::pair<QString, AppIcon>> icons{
        {QStringLiteral("political"), AppIcons::megaphone},
        {QStringLiteral("poultry"), AppIcons::target},
        {QStringLiteral("freestyle"), AppIcons::lightbulb},
        {QStringLiteral("party"), AppIcons::users},
        {QStringLiteral("politician"), AppIcons::user},
        {QStringLiteral("agency"), AppIcons::briefcase},
        {QStringLiteral("layer"), AppIcons::circle},
        {QStringLiteral("breeder"), AppIcons::stars},
        {QStringLiteral("broiler"), AppIcons::flag},
        {QStringLiteral("integration"), AppIcons::barChart3},
        {QStringLiteral("other"), AppIcons::moreHorizontal},
        {QStringLiteral("marketing"), AppIcons::megaphone},
        {QStringLiteral("branding"), AppIcons::star},
        {QStringLiteral("financial_ops"), AppIcons::trendingUp},
        {QStringLiteral("team_mgmt"), AppIcons::users},
    };
    for (const auto& [key, icon] : icons) {
        if (key == id) {
            return icon;
        }
    }
    return AppIcons::circleDot;
}

// The card colour of a vertical or an option: its own accent, else the brand.
QColor verticalColour(const QWidget* context, const QString& accentKey)
{
    const std::optional<QRgb> accent = DataColours::verticalAccent(accentKey);
    return accent ? AppTheme::color(*accent) : AppTheme::tokens(context).brand;
}

const VerticalOnboardingState& stateOf(const QPointer<VerticalOnboardingProvider>& provider)
{
    static const VerticalOnboardingState empty;
    return provider ? provider->state() : empty;
}

// Replaces the widget in `layout` by `next` (the old one goes after this turn: it may hold the
// control whose press led here).
void replaceIn(QVBoxLayout* layout, QWidget*& current, QWidget* next)
{
    if (current) {
        current->hide();
        layout->removeWidget(current);
        current->deleteLater();
    }
    current = next;
    layout->addWidget(next);
    // Shown now, not when the layout gets to it, so that it counts as visible at once.
    next->show();
}

QWidget* centredSpinner()
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->addStretch(1);
    layout->addWidget(new CircularLoader, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return holder;
}

void callGo(const VerticalOnboardingPageParams& params, const QString& route)
{
    const auto go = params.go;
    if (go) {
        go(route);
    }
}

} // namespace

VerticalOnboardingFlow::VerticalOnboardingFlow(VerticalOnboardingPageParams params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_provider(m_params.provider)
{
    setObjectName(QStringLiteral("VerticalOnboardingFlow"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (m_provider) {
        connect(m_provider, &VerticalOnboardingProvider::changed, this,
                &VerticalOnboardingFlow::rebuild);
    }
    rebuild();
}

void VerticalOnboardingFlow::rebuild()
{
    const VerticalConfig& config = VerticalOnboardingProvider::config();
    const VerticalOnboardingState& state = stateOf(m_provider);
    if (m_provider && !m_provider->isHydrated()) {
        m_view = View::loading;
        replaceIn(m_layout, m_current, centredSpinner());
        // The provider notifies once it has read the saved state.
        return;
    }
    const std::optional<VerticalConfig::Step> step = VerticalFlowRules::currentStep(state, config);
    if (state.verticalId() && !step) {
        m_view = View::finished;
        replaceIn(m_layout, m_current, new QWidget);
        if (!m_leaving) {
            m_leaving = true;
            QTimer::singleShot(0, this, [this] {
                callGo(m_params, QStringLiteral("/onboarding/vertical/ready"));
            });
        }
        return;
    }
    m_leaving = false;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QList<ElegantChoiceCard::Choice> cards;
    if (!state.verticalId()) {
        m_view = View::picker;
        column->addWidget(OnboardingEntryParts::heading(
            QStringLiteral("What kind of portfolio do you belong to?")));
        column->addWidget(new ScaledGap(10));
        column->addWidget(OnboardingEntryParts::subtitle(QStringLiteral(
            "Pick the one that fits best. We'll tailor your experience accordingly.")));
        for (const VerticalConfig::Vertical& vertical : config.verticals()) {
            const QString id = vertical.id;
            cards.append({{vertical.label, vertical.description, verticalIcon(id),
                           verticalColour(this, vertical.accent)},
                          [this, id] { pickVertical(id); }});
        }
    } else {
        m_view = View::step;
        column->addWidget(OnboardingEntryParts::heading(step->title));
        if (step->subtitle) {
            column->addWidget(new ScaledGap(10));
            column->addWidget(OnboardingEntryParts::subtitle(*step->subtitle));
        }
        const QString key = step->key;
        for (const VerticalConfig::Option& option : step->options) {
            const QString id = option.id;
            cards.append({{option.label, option.description, verticalIcon(id),
                           verticalColour(this, option.accent)},
                          [this, key, id] { answer(key, id); }});
        }
    }
    column->addWidget(new ScaledGap(32));
    column->addWidget(ElegantChoiceCard::list(cards));

    OnboardingEntryParts::FrameOptions frame;
    frame.maxWidth = 720;
    frame.showBack = true;
    frame.onBack = [this] { back(); };
    frame.showSkip = true;
    frame.theme = m_params.theme;
    replaceIn(m_layout, m_current, OnboardingEntryParts::frame(content, frame));
}

void VerticalOnboardingFlow::pickVertical(const QString& verticalId)
{
    if (m_provider) {
        AsyncErrors::detach(m_provider->selectVertical(verticalId));
    }
}

void VerticalOnboardingFlow::answer(const QString& stepKey, const QString& optionId)
{
    if (m_provider) {
        AsyncErrors::detach(m_provider->select(stepKey, optionId));
    }
}

void VerticalOnboardingFlow::back()
{
    if (!stateOf(m_provider).verticalId()) {
        callGo(m_params, QStringLiteral("/post-auth-choice"));
        return;
    }
    AsyncErrors::detach(runBack());
}

QCoro::Task<void> VerticalOnboardingFlow::runBack()
{
    QPointer<VerticalOnboardingProvider> provider = m_provider;
    if (provider) {
        co_await provider->goBack();
    }
}

OnboardingReadyPage::OnboardingReadyPage(VerticalOnboardingPageParams params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_provider(m_params.provider)
{
    setObjectName(QStringLiteral("OnboardingReadyPage"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (m_provider) {
        connect(m_provider, &VerticalOnboardingProvider::changed, this,
                &OnboardingReadyPage::rebuild);
    }
    rebuild();
}

void OnboardingReadyPage::rebuild()
{
    const VerticalFlowRules::Handoff handoff = VerticalFlowRules::handoffFor(stateOf(m_provider));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ScaledGap(48));
    column->addWidget(OnboardingEntryParts::heading(handoff.heading));
    column->addWidget(new ScaledGap(12));
    column->addWidget(OnboardingEntryParts::subtitle(handoff.body));
    column->addWidget(new ScaledGap(32));
    auto* button =
        new CleanButton(handoff.buttonLabel, CleanButtonVariant::primary, [this] { start(); });
    button->setObjectName(QStringLiteral("ready-handoff-button"));
    button->setAccessibleName(handoff.buttonLabel);
    column->addWidget(button, 0, Qt::AlignHCenter);

    OnboardingEntryParts::FrameOptions frame;
    frame.maxWidth = 560;
    frame.showBack = true;
    frame.onBack = [this] { back(); };
    frame.showSkip = true;
    frame.theme = m_params.theme;
    replaceIn(m_layout, m_current, OnboardingEntryParts::frame(content, frame));
}

void OnboardingReadyPage::start()
{
    AsyncErrors::detach(runStart());
}

void OnboardingReadyPage::back()
{
    AsyncErrors::detach(runBack());
}

QCoro::Task<void> OnboardingReadyPage::runStart()
{
    QPointer<OnboardingReadyPage> self(this);
    QPointer<VerticalOnboardingProvider> provider = m_provider;
    const VerticalFlowRules::Handoff handoff = VerticalFlowRules::handoffFor(stateOf(provider));
    if (provider) {
        co_await provider->complete();
    }
    if (!self) {
        co_return;
    }
    if (handoff.marksIntroduction) {
        // The prologue is client-side: its walker always talks to the shared client.
        Q_ASSERT(m_params.client);
        const OnboardingWalkerApi api(*m_params.client);
        try {
            co_await api.markIntroComplete();
        } catch (...) {
            // The walker takes over either way.
        }
    }
    if (self) {
        callGo(m_params, handoff.route);
    }
}

QCoro::Task<void> OnboardingReadyPage::runBack()
{
    QPointer<OnboardingReadyPage> self(this);
    QPointer<VerticalOnboardingProvider> provider = m_provider;
    if (provider) {
        co_await provider->goBack();
    }
    if (self) {
        callGo(m_params, QStringLiteral("/onboarding/vertical"));
    }
}

StubLandingPage::StubLandingPage(VerticalOnboardingPageParams params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_provider(m_params.provider)
{
    setObjectName(QStringLiteral("StubLandingPage"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    PageTopBar::Params bar;
    m_layout->addWidget(new PageTopBar(std::move(bar)));
    if (m_provider) {
        connect(m_provider, &VerticalOnboardingProvider::changed, this, &StubLandingPage::rebuild);
    }
    rebuild();
}

QList<std::pair<QString, QString>> StubLandingPage::rows() const
{
    const VerticalOnboardingState& state = stateOf(m_provider);
    const VerticalConfig::Vertical* vertical =
        state.verticalId() ? VerticalOnboardingProvider::config().vertical(*state.verticalId())
                           : nullptr;
    if (!vertical) {
        return {};
    }
    QList<std::pair<QString, QString>> rows{{QStringLiteral("Portfolio"), vertical->label}};
    rows.append(VerticalFlowRules::selectionRows(state, *vertical));
    return rows;
}

void StubLandingPage::rebuild()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        OnboardingEntryParts::heading(QStringLiteral("Your dashboard is being built")));
    column->addWidget(new ScaledGap(10));
    column->addWidget(OnboardingEntryParts::subtitle(
        QStringLiteral("Iteration 1 placeholder. The real landing arrives later.")));
    column->addWidget(new ScaledGap(28));
    auto* card = new ElegantCard;
    QVBoxLayout* body = card->bodyLayout();
    body->setSpacing(ZoomScope::pxi(this, 10));
    body->addWidget(new StyledTextLabel(QStringLiteral("WHAT YOU PICKED"), AppTheme::sectionLabel,
                                        [](const QWidget* w) { return AppTheme::txtTertiary(w); }));
    const QList<std::pair<QString, QString>> picked = rows();
    if (picked.isEmpty()) {
        body->addWidget(
            new StyledTextLabel(QStringLiteral("No selections recorded."), AppTheme::bodyMedium,
                                [](const QWidget* w) { return AppTheme::txtSecondary(w); }));
    }
    for (const auto& [label, value] : picked) {
        auto* row = new QHBoxLayout;
        row->setSpacing(ZoomScope::pxi(this, 12));
        auto* name = new StyledTextLabel(label, AppTheme::labelMedium, [](const QWidget* w) {
            return AppTheme::txtSecondary(w);
        });
        name->setFixedWidth(ZoomScope::pxi(this, 120));
        row->addWidget(name, 0, Qt::AlignTop);
        auto* text = new StyledTextLabel(value, AppTheme::labelMedium.withWeight(600),
                                         [](const QWidget* w) { return AppTheme::txtPrimary(w); });
        text->setWordWrap(true);
        row->addWidget(text, 1, Qt::AlignTop);
        body->addLayout(row);
    }
    column->addWidget(card);
    column->addWidget(new ScaledGap(24));
    auto* reset = new CleanButton(QStringLiteral("Reset and start over"),
                                  CleanButtonVariant::outline, [this] { resetAndStartOver(); });
    reset->setObjectName(QStringLiteral("stub-reset-button"));
    reset->setAccessibleName(QStringLiteral("Reset and start over"));
    column->addWidget(reset, 0, Qt::AlignHCenter);
    replaceIn(m_layout, m_current, OnboardingLayout::scrollColumn(content, 560, 24, 40));
}

void StubLandingPage::resetAndStartOver()
{
    AsyncErrors::detach(runReset());
}

QCoro::Task<void> StubLandingPage::runReset()
{
    QPointer<StubLandingPage> self(this);
    QPointer<VerticalOnboardingProvider> provider = m_provider;
    if (provider) {
        co_await provider->reset();
    }
    if (self) {
        callGo(m_params, QStringLiteral("/post-auth-choice"));
    }
}
