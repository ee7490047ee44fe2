#pragma once

#include "models/document_proposal_payload_v1.h"
#include "widgets/proposals/proposal_field_schema.h"
#include "widgets/proposals/single_proposal_mounts.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// What the document proposal card holds for as long as its interrupt card lives: the writing
// settings as chosen (quality, register, length) and the text of the title field. Every
// control is live at once; a card built again on the same state shows it unchanged.
// Interface thread only.
class DocumentProposalCardState final
    : public SingleProposalMounts,
      public std::enable_shared_from_this<DocumentProposalCardState> {
public:
    explicit DocumentProposalCardState(DocumentProposalPayloadV1 payload);

    [[nodiscard]] const DocumentProposalPayloadV1& edited() const { return m_edited; }
    [[nodiscard]] QString titleText() const { return m_title; }
    void setTitleText(const QString& text) { m_title = text; }

    void pickQuality(const QString& quality);
    void pickRegister(const QString& writingRegister);
    void pickTargetWords(qint64 words);

    // The settings as chosen, with the typed title trimmed; an emptied title keeps the
    // proposed one.
    [[nodiscard]] DocumentProposalPayloadV1 composeEdited() const;

    // "Here's the document I'd write".
    [[nodiscard]] QString heading() const;
    // The proposed title; typing in the title field does not change it.
    [[nodiscard]] QString heroTitle() const { return m_edited.title(); }

    // The five field blocks in display order; a choice changes the state and then calls
    // `rebuild`.
    [[nodiscard]] QList<ProposalFieldSchema> buildSchema(std::function<void()> rebuild);

    // "900 words · ~4 min to read"; a script is timed as spoken.
    [[nodiscard]] QString lengthHint(qint64 words) const;

    // The explanation of a quality or register value; empty for a value outside the three.
    [[nodiscard]] static QString qualityDescription(const QString& quality);
    [[nodiscard]] static QString registerDescription(const QString& writingRegister);

private:
    DocumentProposalPayloadV1 m_edited;
    QString m_title;
};
