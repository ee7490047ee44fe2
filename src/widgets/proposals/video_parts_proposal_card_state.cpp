#include "widgets/proposals/video_parts_proposal_card_state.h"

#include "widgets/proposals/video_proposal_card_state.h"

#include <algorithm>

VideoPartsProposalCardState::VideoPartsProposalCardState(
    std::vector<std::shared_ptr<VideoProposalCardState>> states,
    std::vector<VideoProposalPayloadV1> items)
    : m_states(std::move(states))
    , m_items(std::move(items))
{
}

void VideoPartsProposalCardState::select(int index)
{
    m_selected = std::clamp(index, 0, std::max(0, partCount() - 1));
}

std::vector<VideoProposalPayloadV1> VideoPartsProposalCardState::composeEditedAll() const
{
    std::vector<VideoProposalPayloadV1> parts;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const auto& state = i < m_states.size() ? m_states[i] : nullptr;
        parts.push_back(state && state->isMounted() ? state->edited() : m_items[i]);
    }
    return parts;
}

QString VideoPartsProposalCardState::totalLabel() const
{
    qint64 total = 0;
    for (const VideoProposalPayloadV1& part : composeEditedAll()) {
        total += part.durationSec();
    }
    return totalLabelFor(total);
}

QString VideoPartsProposalCardState::totalLabelFor(qint64 seconds)
{
    if (seconds < 60) {
        return QStringLiteral("%1 seconds in total").arg(seconds);
    }
    const qint64 minutes = seconds / 60;
    const qint64 rest = seconds % 60;
    const QString minuteText =
        minutes == 1 ? QStringLiteral("1 minute") : QStringLiteral("%1 minutes").arg(minutes);
    if (rest != 0) {
        return minuteText + QStringLiteral(" %1 seconds in total").arg(rest);
    }
    return minuteText + QStringLiteral(" in total");
}
