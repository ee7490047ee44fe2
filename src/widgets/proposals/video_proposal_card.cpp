#include "widgets/proposals/video_proposal_card.h"

VideoProposalCard::VideoProposalCard(std::shared_ptr<VideoProposalCardState> state, QString heading,
                                     QWidget* parent)
    : SingleProposalCardFrame(parent)
    , m_state(std::move(state))
    , m_heading(std::move(heading))
{
    setObjectName(QStringLiteral("VideoProposalCard"));
    m_state->attach();
    rebuild();
}

VideoProposalCard::~VideoProposalCard()
{
    dropCard();
    m_state->detach();
}

void VideoProposalCard::rebuild()
{
    QPointer<VideoProposalCard> self(this);
    InteractiveProposalCard::Config config;
    config.heading = m_heading;
    config.heroTitle = m_state->edited().summary();
    config.schema = m_state->buildSchema([self] {
        if (self) {
            self->rebuild();
        }
    });
    showCard(std::move(config));
}
