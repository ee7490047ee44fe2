#pragma once

#include "widgets/proposals/proposal_card_host.h"
#include "models/input_stream_spec.h"
#include "widgets/proposals/proposal_field_schema.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

// What one input stream proposal card holds for as long as its interrupt card lives: the spec
// as proposed, the texts of its name, source and cadence fields and the editing flag. The card
// widget is built from it and may be built again at any time without losing anything typed.
// Interface thread only.
class InputStreamProposalCardState final
    : public ProposalItemState,
      public std::enable_shared_from_this<InputStreamProposalCardState> {
public:
    [[nodiscard]] QString cardName() const override
    {
        return QStringLiteral("InputStreamProposalCard");
    }
    [[nodiscard]] InteractiveProposalCard::Config cardConfig(const std::function<void()>& rebuild,
                                                             QWidget* editToggle) override;

    struct Proposal {
        InputStreamSpec spec;
        InputStreamProposalDisposition disposition = InputStreamProposalDisposition::create;
        std::optional<QString> existingStreamName = {};
    };

    explicit InputStreamProposalCardState(Proposal proposal);

    [[nodiscard]] const InputStreamSpec& editedSpec() const { return m_proposal.spec; }
    [[nodiscard]] const Proposal& proposal() const { return m_proposal; }

    [[nodiscard]] QString nameText() const { return m_name; }
    [[nodiscard]] QString sourceText() const { return m_source; }
    [[nodiscard]] QString cadenceText() const { return m_cadence; }
    void setNameText(const QString& text) { m_name = text; }
    void setSourceText(const QString& text) { m_source = text; }
    void setCadenceText(const QString& text) { m_cadence = text; }

    // The spec as the user left it: the trimmed name and source, and for a poll stream the
    // cadence typed when it reads as a whole number (else the proposed one).
    [[nodiscard]] InputStreamSpec composeEditedSpec() const;
    [[nodiscard]] QString heading() const;
    // The trimmed name while not editing; empty while editing.
    [[nodiscard]] QString heroTitle() const;

    // The field blocks in display order: the name (while editing), the source, the kind, the
    // cadence (a poll stream while editing), burst handling (a webhook stream) and what it
    // tracks (a stream tied to no subject).
    [[nodiscard]] QList<ProposalFieldSchema> buildSchema();

    [[nodiscard]] static QString providerLabel(InputStreamProvider provider);
    // The noun of what is watched: "Twitter feed", "mailbox" and so on.
    [[nodiscard]] static QString sourceNoun(InputStreamProvider provider);
    // How a webhook stream's bursts are handled.
    [[nodiscard]] static QString aggregationText(std::optional<InputStreamWebhookMode> mode,
                                                 std::optional<qint64> windowMinutes);
    // The second line of a batch row: the provider, " · " and the trimmed source when there is
    // one, then " — " and how the stream is read.
    [[nodiscard]] static QString batchRowLine(const InputStreamSpec& spec);
    // The trimmed text as a whole number; none when it does not read as one.
    [[nodiscard]] static std::optional<qint64> readWholeNumber(const QString& text);

private:
    Proposal m_proposal;
    QString m_name;
    QString m_source;
    QString m_cadence;
};
