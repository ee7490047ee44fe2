#pragma once

#include "widgets/proposals/proposal_card_host.h"
#include "models/subject_spec.h"
#include "widgets/proposals/proposal_field_schema.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

// What one subject proposal card holds for as long as its interrupt card lives: the spec as
// changed by the category picker, the texts of the name and aliases fields and the editing
// flag. The card widget is built from it and may be built again at any time without losing
// anything typed. Interface thread only.
class SubjectProposalCardState final
    : public ProposalItemState,
      public std::enable_shared_from_this<SubjectProposalCardState> {
public:
    [[nodiscard]] QString cardName() const override
    {
        return QStringLiteral("SubjectProposalCard");
    }
    [[nodiscard]] InteractiveProposalCard::Config cardConfig(const std::function<void()>& rebuild,
                                                             QWidget* editToggle) override;

    SubjectProposalCardState(SubjectSpec spec, SubjectProposalDisposition disposition,
                             std::optional<QString> matchedName);

    [[nodiscard]] const SubjectSpec& editedSpec() const { return m_editedSpec; }
    [[nodiscard]] SubjectProposalDisposition disposition() const { return m_disposition; }
    [[nodiscard]] const std::optional<QString>& matchedName() const { return m_matchedName; }

    [[nodiscard]] QString nameText() const { return m_name; }
    [[nodiscard]] QString aliasesText() const { return m_aliases; }
    void setNameText(const QString& text) { m_name = text; }
    void setAliasesText(const QString& text) { m_aliases = text; }

    void pickCategory(SubjectSpecCategory category);

    // The spec as the user left it: the trimmed name (an emptied name is sent empty), the
    // aliases split at commas (trimmed, empty pieces dropped) and the picked category; the
    // metadata and the two ids as proposed.
    [[nodiscard]] SubjectSpec composeEditedSpec() const;
    [[nodiscard]] bool matchesExisting() const
    {
        return m_disposition == SubjectProposalDisposition::matchExisting;
    }
    [[nodiscard]] QString heading() const;
    // The trimmed name while not editing; empty while editing.
    [[nodiscard]] QString heroTitle() const;

    // The badge over the fields: the match notice for a proposal that matches an existing
    // subject, else null.
    [[nodiscard]] QWidget* buildBadge() const;
    // The field blocks in display order (name while editing, kind, aliases, reference when the
    // spec has one); a category pick changes the state and then calls `rebuild`.
    [[nodiscard]] QList<ProposalFieldSchema> buildSchema(std::function<void()> rebuild);

    // "Person", "Organisation", ... as the card and the batch rows name the categories.
    [[nodiscard]] static QString categoryLabel(SubjectSpecCategory category);
    // The aliases of a field text: split at ",", each piece trimmed, empty pieces dropped.
    [[nodiscard]] static QStringList splitAliases(const QString& text);
    // "I already know "<name>" — using the existing entry. Confirm to proceed.", or the
    // sentence without a name when it is blank or absent.
    [[nodiscard]] static QString matchBadgeText(const std::optional<QString>& matchedName);

private:
    SubjectSpec m_editedSpec;
    SubjectProposalDisposition m_disposition;
    std::optional<QString> m_matchedName;
    QString m_name;
    QString m_aliases;
};
