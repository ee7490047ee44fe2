#include "pages/onboarding/onboarding_vertical_qa_page.h"

#include "pages/onboarding/onboarding_entry_parts.h"
#include "pages/onboarding/onboarding_plan_page_parts.h"
#include "services/net/onboarding_http_override.h"
#include "services/rest/onboarding/onboarding_walker_api.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/onboarding/onboarding_progress_strip.h"
#include "widgets/onboarding/onboarding_qa_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

OnboardingVerticalQAPage::OnboardingVerticalQAPage(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("OnboardingVerticalQAPage"));
    DioClient& client =
        m_params.client ? *m_params.client : OnboardingHttpOverride::clientOrShared();

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(
        OnboardingEntryParts::heading(QStringLiteral("Let's learn about your background")));
    column->addWidget(new ScaledGap(8));
    column->addWidget(OnboardingEntryParts::subtitle(
        QStringLiteral("We've done some research already. Confirm or tell us more.")));
    column->addWidget(new ScaledGap(28));

    OnboardingQACard::Params card;
    card.stepId = m_params.stepId;
    card.substepId = m_params.substepId;
    card.client = &client;
    card.openExternal = m_params.openExternal;
    card.onDone = [this](const QANextResponse&) { markDone(); };
    m_card = new OnboardingQACard(std::move(card));
    column->addWidget(m_card);

    m_continue = new PrimaryButton(QStringLiteral("Continue to your workspace"),
                                   [this] { leave(doneRoute()); });
    m_continue->setObjectName(QStringLiteral("qa-page-continue"));
    m_continue->setAccessibleName(m_continue->text());
    m_continue->setVisible(false);
    auto* continueRow = new QHBoxLayout;
    continueRow->setContentsMargins(0, 0, 0, 0);
    continueRow->addStretch(1);
    continueRow->addWidget(m_continue);
    continueRow->addStretch(1);
    column->addWidget(new ScaledGap(24));
    column->addLayout(continueRow);
    column->addStretch(1);

    OnboardingEntryParts::FrameOptions frame;
    frame.maxWidth = 640;
    frame.showBack = true;
    frame.onBack = [this] { leave(backRoute()); };
    frame.showSkip = true;
    frame.theme = m_params.theme;
    frame.progressStrip = OnboardingPlanParts::readingStrip(
        std::make_shared<const OnboardingWalkerApi>(client), m_params.userName);
    m_shell = OnboardingEntryParts::frame(content, frame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_shell);
}

PrimaryButton* OnboardingVerticalQAPage::continueButton() const
{
    return m_continue.data();
}

QString OnboardingVerticalQAPage::backRoute() const
{
    return m_params.returnTo.value_or(QStringLiteral("/onboarding/vertical/ready"));
}

QString OnboardingVerticalQAPage::doneRoute() const
{
    return m_params.returnTo.value_or(QStringLiteral("/dashboard"));
}

void OnboardingVerticalQAPage::markDone()
{
    m_done = true;
    if (m_continue) {
        m_continue->setVisible(true);
    }
}

void OnboardingVerticalQAPage::leave(const QString& route)
{
    // A copy: the navigation may delete the page.
    const auto go = m_params.go;
    if (go) {
        go(route);
    }
}
