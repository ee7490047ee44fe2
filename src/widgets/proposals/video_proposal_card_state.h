#pragma once

#include "models/video_proposal_payload_v1.h"
#include "widgets/proposals/proposal_field_schema.h"
#include "widgets/proposals/single_proposal_mounts.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class SingleProposalCard;

// What one video proposal card holds for as long as its interrupt card lives: the video as the
// user's choices left it (style, quality, look, length, shape, writing, voice-over, music).
// Every control is live at once; a card built again on the same state shows it unchanged.
// Interface thread only.
class VideoProposalCardState final : public SingleProposalMounts,
                                     public std::enable_shared_from_this<VideoProposalCardState> {
public:
    // Longest spoken words, in characters, that are read out verbatim.
    static constexpr qsizetype kMaxSpokenWords = 5000;

    explicit VideoProposalCardState(VideoProposalPayloadV1 item);

    [[nodiscard]] const VideoProposalPayloadV1& edited() const { return m_edited; }
    // Replaces the edited video by a copy with `changes` applied.
    void apply(const VideoProposalPayloadV1::Changes& changes);

    // The narration text trimmed when it is 1 to 5,000 characters long; none otherwise.
    [[nodiscard]] std::optional<QString> spokenWords() const;
    // A voice-over reads given words out exactly.
    [[nodiscard]] bool willSpeakVerbatim() const;

    // The field blocks in display order; a choice changes the state and then calls `rebuild`.
    [[nodiscard]] QList<ProposalFieldSchema> buildSchema(std::function<void()> rebuild);

    // The Sound field's description for `item`.
    [[nodiscard]] static QString soundHelper(const VideoProposalPayloadV1& item);
    // Descriptions by value; empty for a value outside the table.
    [[nodiscard]] static QString qualityDescription(const QString& quality);
    [[nodiscard]] static QString visualStyleDescription(const QString& visualStyle);
    [[nodiscard]] static QString aspectDescription(const QString& aspect);
    [[nodiscard]] static QString writingStyleDescription(const QString& writingStyle);

private:
    VideoProposalPayloadV1 m_edited;
};

// The card of one video under `heading` ("VideoProposalCard"): every choice live at once.
[[nodiscard]] SingleProposalCard* videoProposalCard(std::shared_ptr<VideoProposalCardState> state,
                                                    const QString& heading,
                                                    QWidget* parent = nullptr);
