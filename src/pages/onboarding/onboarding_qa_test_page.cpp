#include "pages/onboarding/onboarding_qa_test_page.h"

#include "theme/app_theme.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/onboarding/onboarding_layout.h"
#include "widgets/onboarding/onboarding_qa_card.h"

#include <QScrollArea>
#include <QVBoxLayout>

OnboardingQATestPage::OnboardingQATestPage(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("OnboardingQATestPage"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* ids =
        new StyledTextLabel(idsLine(m_params.stepId, m_params.substepId), AppTheme::labelMedium,
                            [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    ids->setObjectName(QStringLiteral("qa-test-ids"));
    ids->setWordWrap(true);
    column->addWidget(ids);
    column->addWidget(new ScaledGap(16));
    OnboardingQACard::Params card;
    card.stepId = m_params.stepId;
    card.substepId = m_params.substepId;
    card.client = m_params.client;
    card.openExternal = m_params.openExternal;
    m_card = new OnboardingQACard(std::move(card));
    column->addWidget(m_card);
    column->addWidget(new ScaledGap(16));
    auto* note = new StyledTextLabel(QString::fromUtf8(kNote), AppTheme::labelSmall,
                                     [](const QWidget* w) { return AppTheme::txtTertiary(w); });
    note->setWordWrap(true);
    column->addWidget(note);
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PageTopBar::Params bar;
    bar.title = QString::fromUtf8(kTitle);
    layout->addWidget(new PageTopBar(std::move(bar)));
    layout->addWidget(OnboardingLayout::scrollColumn(content, 640, 24, 24), 1);
}

QString OnboardingQATestPage::idsLine(const QString& stepId, const QString& substepId)
{
    return QStringLiteral("Testing stepId=\"") + stepId + QStringLiteral("\" / substepId=\"") +
           substepId + QStringLiteral("\"");
}
