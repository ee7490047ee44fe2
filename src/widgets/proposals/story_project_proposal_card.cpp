#include "widgets/proposals/story_project_proposal_card.h"

#include "theme/ui/elegant_picker.h"
#include "utils/async_errors.h"
#include "widgets/proposals/edit_mode_toggle.h"

#include <QDateTime>

StoryProjectProposalCard::StoryProjectProposalCard(
    std::shared_ptr<StoryProjectProposalCardState> state, QString heading, QWidget* parent)
    : SingleProposalCardFrame(parent)
    , m_state(std::move(state))
    , m_heading(std::move(heading))
{
    setObjectName(QStringLiteral("StoryProjectProposalCard"));
    m_state->attach();
    rebuild();
}

StoryProjectProposalCard::~StoryProjectProposalCard()
{
    dropCard();
    m_state->detach();
}

void StoryProjectProposalCard::toggleEditing()
{
    m_state->setEditing(!m_state->isEditing());
    rebuild();
}

void StoryProjectProposalCard::rebuild()
{
    QPointer<StoryProjectProposalCard> self(this);
    InteractiveProposalCard::Config config;
    config.heading = m_heading;
    config.heroTitle = m_state->heroTitle();
    config.schema = m_state->buildSchema(
        [self] {
            if (self) {
                self->rebuild();
            }
        },
        [self] {
            if (self) {
                AsyncErrors::detach(self->pickTargetDate());
            }
        });
    config.headingTrailing = new EditModeToggle(m_state->isEditing(), [self] {
        if (self) {
            self->toggleEditing();
        }
    });
    showCard(std::move(config));
}

QCoro::Task<> StoryProjectProposalCard::pickTargetDate()
{
    QPointer<StoryProjectProposalCard> self(this);
    const QDateTime now = QDateTime::currentDateTime();
    const QDate today = now.date();
    const QDate start = m_state->pickerStart(today);
    const QDateTime last(QDate(today.year() + 5, 1, 1), QTime(0, 0));
    const std::optional<QDateTime> picked = co_await showElegantDatePicker(
        this, now, last, QDateTime(start, start == today ? now.time() : QTime(0, 0)));
    if (!self || !picked) {
        co_return;
    }
    m_state->setTargetDate(picked->date());
    rebuild();
}
