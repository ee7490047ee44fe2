#pragma once

#include "models/presentation_proposal_spec_v1.h"
#include "widgets/proposals/proposal_field_schema.h"
#include "widgets/proposals/single_proposal_mounts.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// What the presentation proposal card holds for as long as its interrupt card lives: the deck's
// settings as chosen (theme, watermark, and the shape: a ratio, or a placement preset when the
// agent proposed one). The slides are shown, not edited. Interface thread only.
class PresentationProposalCardState final
    : public SingleProposalMounts,
      public std::enable_shared_from_this<PresentationProposalCardState> {
public:
    explicit PresentationProposalCardState(PresentationProposalSpecV1 spec);

    [[nodiscard]] const PresentationProposalSpecV1& editedSpec() const { return m_editedSpec; }

    void pickTheme(PresentationTheme theme);
    void setWatermark(bool watermark);
    void pickAspectRatio(PresentationAspectRatio ratio);
    // Takes the preset's ratio and id; an id that names no preset changes nothing.
    void pickPreset(const QString& presetId);

    // The four field blocks in display order; a choice changes the state and then calls
    // `rebuild`.
    [[nodiscard]] QList<ProposalFieldSchema> buildSchema(std::function<void()> rebuild);

    // The line of the slide at `index` (from 0): its heading, or "Slide n", followed by " — "
    // and its first bullet, else its subheading, when there is one.
    [[nodiscard]] static QString summaryLine(int index, const PresentationProposalSlideV1& slide);

private:
    PresentationProposalSpecV1 m_editedSpec;
};
