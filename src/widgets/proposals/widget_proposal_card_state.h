#pragma once

#include "widgets/proposals/proposal_card_host.h"
#include "models/widget_spec.h"
#include "widgets/proposals/proposal_field_schema.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

// What one home card proposal holds for as long as its interrupt card lives: the spec as
// changed by the size picker, the texts of the attention and advice fields and the editing
// flag. The card widget is built from it and may be built again at any time without losing
// anything typed. Interface thread only.
class WidgetProposalCardState final : public ProposalItemState,
                                      public std::enable_shared_from_this<WidgetProposalCardState> {
public:
    [[nodiscard]] QString cardName() const override { return QStringLiteral("WidgetProposalCard"); }
    [[nodiscard]] InteractiveProposalCard::Config cardConfig(const std::function<void()>& rebuild,
                                                             QWidget* editToggle) override;

    WidgetProposalCardState(WidgetSpec spec, WidgetProposalDisposition disposition,
                            std::optional<QString> headline,
                            std::optional<QString> existingWidgetName);

    [[nodiscard]] const WidgetSpec& editedSpec() const { return m_editedSpec; }
    [[nodiscard]] WidgetProposalDisposition disposition() const { return m_disposition; }

    [[nodiscard]] QString focusText() const { return m_focus; }
    [[nodiscard]] QString policyText() const { return m_policy; }
    void setFocusText(const QString& text) { m_focus = text; }
    void setPolicyText(const QString& text) { m_policy = text; }

    void pickSize(WidgetSize size);

    // The spec as the user left it: the trimmed attention and advice texts (an emptied field is
    // sent empty) and the picked size; everything else as proposed.
    [[nodiscard]] WidgetSpec composeEditedSpec() const;
    [[nodiscard]] bool isUpdate() const
    {
        return m_disposition == WidgetProposalDisposition::update;
    }
    [[nodiscard]] QString heading() const;
    // While not editing: the trimmed headline, else the trimmed existing name; empty while
    // editing or when both are blank.
    [[nodiscard]] QString heroTitle() const;

    // The refresh notice of an update, else null.
    [[nodiscard]] QWidget* buildBadge() const;
    // The five field blocks in display order, in both modes; a size pick changes the state and
    // then calls `rebuild`.
    [[nodiscard]] QList<ProposalFieldSchema> buildSchema(std::function<void()> rebuild);

    // The label of a tile shape: a known shape's name, else the id itself.
    [[nodiscard]] static QString shapeLabel(const QString& shapeId);
    // "small", "medium", "large".
    [[nodiscard]] static QString sizeLabel(WidgetSize size);
    // What the subject field says: the trimmed headline, else "(unknown Subject)" for a
    // subject id, else "(new — will create on confirm)".
    [[nodiscard]] static QString subjectText(const std::optional<QString>& headline,
                                             const QString& subjectId);

private:
    WidgetSpec m_editedSpec;
    WidgetProposalDisposition m_disposition;
    std::optional<QString> m_headline;
    std::optional<QString> m_existingWidgetName;
    QString m_focus;
    QString m_policy;
};
