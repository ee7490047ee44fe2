#include "widgets/strategies/strategy_proposal_card.h"

#include "state/strategies/strategy_text.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_bullet_row.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/wrap_layout.h"
#include "utils/async_errors.h"
#include "utils/cron_display.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <exception>

namespace {

QColor proposalCardSecondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

} // namespace

StrategyProposalCard::StrategyProposalCard(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_in(std::move(inputs))
{
    setObjectName(QStringLiteral("strategyProposalCard"));
    const Strategy& s = m_in.strategy;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(18, 16, 18, 16);
    column->setSpacing(12);

    auto* title = new QHBoxLayout;
    title->setSpacing(10);
    title->addWidget(new ElegantToneChip(QStringLiteral("Draft strategy"), ElegantTone::info), 0,
                     Qt::AlignVCenter);
    auto* name =
        new StyledTextLabel(s.name().isEmpty() ? QStringLiteral("(Untitled strategy)") : s.name(),
                            TextStyles::cardHeading);
    name->setObjectName(QStringLiteral("proposalName"));
    title->addWidget(name, 1);
    column->addLayout(title);

    column->addWidget(new ElegantSectionLabel(QStringLiteral("Here's how I'd get you there")));
    auto* narrative = new StyledTextLabel(
        s.narrative().isEmpty() ? QStringLiteral("I'll fill the play in once you share more.")
                                : s.narrative(),
        TextStyles::bodyMedium, proposalCardSecondary);
    narrative->setObjectName(QStringLiteral("proposalNarrative"));
    column->addWidget(narrative);

    auto* scope = new QWidget;
    scope->setObjectName(QStringLiteral("proposalScope"));
    auto* chips = new WrapLayout(scope, 8, 8);
    chips->addWidget(new ElegantToneChip(StrategyText::pluralise(
        s.goalIds().size(), QStringLiteral("goal"), QStringLiteral("goals"))));
    chips->addWidget(new ElegantToneChip(StrategyText::pluralise(
        s.subjectIds().size(), QStringLiteral("subject"), QStringLiteral("subjects"))));
    chips->addWidget(new ElegantToneChip(StrategyText::pluralise(
        s.playbookIds().size(), QStringLiteral("playbook"), QStringLiteral("playbooks"))));
    column->addWidget(scope);

    if (StrategyText::hasCadence(s)) {
        column->addWidget(new ElegantSectionLabel(QStringLiteral("When I'd check in")));
        if (s.expectedTimeToFirstSignalMin()) {
            column->addWidget(
                new ElegantBulletRow(QStringLiteral("First signal expected in ") +
                                     StrategyText::duration(*s.expectedTimeToFirstSignalMin())));
        }
        if (s.expectedTimeToOutcomeMin()) {
            column->addWidget(
                new ElegantBulletRow(QStringLiteral("Outcome expected in ") +
                                     StrategyText::duration(*s.expectedTimeToOutcomeMin())));
        }
        const QString cron = s.reviewCronSchedule().value_or(QString());
        if (!cron.isEmpty()) {
            column->addWidget(
                new ElegantBulletRow(QStringLiteral("Review on ") + cronToLabel(cron)));
        }
    }

    if (m_in.mayManage) {
        auto* footer = new QHBoxLayout;
        footer->setSpacing(8);
        footer->addStretch(1);
        QPointer<StrategyProposalCard> self(this);
        m_skip = new TextActionButton(QStringLiteral("Skip for now"), TextStyles::labelLarge, {},
                                      [self] {
                                          if (self && !self->m_accepting && self->m_in.skip) {
                                              self->m_in.skip();
                                          }
                                      });
        m_skip->setObjectName(QStringLiteral("proposalSkip"));
        m_skip->setAccessibleName(QStringLiteral("Skip for now"));
        footer->addWidget(m_skip);
        m_accept = new PrimaryButton(QStringLiteral("Accept and run this"), [self] {
            if (self) {
                AsyncErrors::detach(self->accept());
            }
        });
        m_accept->setObjectName(QStringLiteral("proposalAccept"));
        m_accept->setAccessibleName(QStringLiteral("Accept and run this"));
        footer->addWidget(m_accept);
        column->addLayout(footer);
    } else {
        auto* viewOnly = new StyledTextLabel(
            QStringLiteral("View only — ask the owner to accept or refine this draft."),
            TextStyles::bodySmall, proposalCardSecondary);
        viewOnly->setObjectName(QStringLiteral("proposalViewOnly"));
        column->addWidget(viewOnly);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ElegantCard(body));
}

void StrategyProposalCard::showAccepting()
{
    if (m_accept) {
        m_accept->setText(m_accepting ? QStringLiteral("Starting…")
                                      : QStringLiteral("Accept and run this"));
        m_accept->setEnabled(!m_accepting);
    }
    if (m_skip) {
        m_skip->setEnabled(!m_accepting);
    }
}

QCoro::Task<void> StrategyProposalCard::accept()
{
    if (m_accepting || !m_in.accept) {
        co_return;
    }
    QPointer<StrategyProposalCard> self(this);
    m_accepting = true;
    showAccepting();
    std::exception_ptr failure;
    try {
        auto running = m_in.accept();
        co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        self->m_accepting = false;
        self->showAccepting();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}
