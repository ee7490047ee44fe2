#include "pages/onboarding/flow_choice_page.h"

#include "pages/onboarding/onboarding_entry_parts.h"
#include "state/vertical_onboarding_provider.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_choice_card.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "utils/async_errors.h"

#include <QPointer>
#include <QVBoxLayout>

FlowChoicePage::FlowChoicePage(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("FlowChoicePage"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(OnboardingEntryParts::heading(QStringLiteral("Welcome back")));
    column->addWidget(new ScaledGap(10));
    column->addWidget(OnboardingEntryParts::subtitle(
        QStringLiteral("We're prototyping a new onboarding flow on this build. Pick which one "
                       "you'd like to try.")));
    column->addWidget(new ScaledGap(32));
    column->addWidget(ElegantChoiceCard::list(
        {{{QStringLiteral("Try the new flow"),
           QStringLiteral("Walk through the new portfolio-based onboarding"), AppIcons::stars,
           AppTheme::tokens(this).brand},
          [this] { tryNewFlow(); }},
         {{QStringLiteral("Use the existing flow"),
           QStringLiteral("Continue with the current onboarding as it is today"),
           AppIcons::arrowRight, AppTheme::txtSecondary(this)},
          [this] { useExistingFlow(); }}}));

    OnboardingEntryParts::FrameOptions frame;
    frame.showSkip = true;
    frame.theme = m_params.theme;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(OnboardingEntryParts::frame(content, frame));
}

QString FlowChoicePage::targetRoute() const
{
    return m_params.intended.isEmpty() ? QStringLiteral("/dashboard") : m_params.intended;
}

void FlowChoicePage::tryNewFlow()
{
    AsyncErrors::detach(runNewFlow());
}

void FlowChoicePage::useExistingFlow()
{
    const auto go = m_params.go;
    if (go) {
        go(targetRoute());
    }
}

QCoro::Task<void> FlowChoicePage::runNewFlow()
{
    QPointer<FlowChoicePage> self(this);
    QPointer<VerticalOnboardingProvider> provider(m_params.provider);
    if (provider) {
        co_await provider->reset();
    }
    if (!self) {
        co_return;
    }
    const auto go = m_params.go;
    if (go) {
        go(QStringLiteral("/onboarding/welcome"));
    }
}
