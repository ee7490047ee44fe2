#pragma once

#include "models/story_project_proposal_payload_v1.h"
#include "widgets/proposals/proposal_field_schema.h"
#include "widgets/proposals/single_proposal_mounts.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// What the story project proposal card holds for as long as its interrupt card lives: the work
// kind, the texts of its fields, one text per planned chapter, the target date and the edit
// mode. The card opens read-only; a card built again on the same state shows it unchanged.
// Interface thread only.
class StoryProjectProposalCardState final
    : public SingleProposalMounts,
      public std::enable_shared_from_this<StoryProjectProposalCardState> {
public:
    // The texts the card edits, one field each.
    enum class Text { title, premise, characters, setting, visualStyle, cadence };

    explicit StoryProjectProposalCardState(StoryProjectProposalPayloadV1 payload);

    [[nodiscard]] const StoryProjectProposalPayloadV1& proposed() const { return m_proposed; }

    [[nodiscard]] StoryWorkKind workKind() const { return m_workKind; }
    void setWorkKind(StoryWorkKind kind) { m_workKind = kind; }
    [[nodiscard]] QString text(Text which) const;
    void setText(Text which, const QString& text);

    [[nodiscard]] const QStringList& chapters() const { return m_chapters; }
    void setChapter(int index, const QString& text);
    void addChapter();
    void removeChapter(int index);

    // The stored date text (an ISO calendar date as picked, or as proposed).
    [[nodiscard]] const std::optional<QString>& targetDate() const { return m_targetDate; }
    void setTargetDate(const QDate& date);

    [[nodiscard]] bool isEditing() const { return m_editing; }
    void setEditing(bool editing) { m_editing = editing; }

    // The proposal as the user left it: texts trimmed, empty chapters left out, a blank
    // cadence or date as none. Nothing is validated (an emptied title is sent empty).
    [[nodiscard]] StoryProjectProposalPayloadV1 composeEditedSpec() const;

    // The trimmed title, or for a blank one "New comic", "New book", ...
    [[nodiscard]] QString heroTitle() const;

    // The field blocks in display order: all nine while editing; read-only without the title,
    // and without the cadence and the date while they are blank. A change that alters what is
    // shown calls `rebuild`; the date field calls `pickDate`.
    [[nodiscard]] QList<ProposalFieldSchema> buildSchema(std::function<void()> rebuild,
                                                         std::function<void()> pickDate);

    // Where the date picker opens: the stored date when it reads as one and is not before
    // today, else today.
    [[nodiscard]] QDate pickerStart(const QDate& today) const;

    // "Comic", "Book", "Story", "Course".
    [[nodiscard]] static QString kindLabel(StoryWorkKind kind);
    // "5 Mar 2026" for "2026-03-05"; the empty text for none or blank; text that does not read
    // as a date unchanged.
    [[nodiscard]] static QString formatDate(const std::optional<QString>& text);
    // An ISO calendar date (yyyy-MM-dd) read strictly; invalid otherwise.
    [[nodiscard]] static QDate readDate(const QString& text);

private:
    StoryProjectProposalPayloadV1 m_proposed;
    StoryWorkKind m_workKind;
    QString m_title;
    QString m_premise;
    QString m_characters;
    QString m_setting;
    QString m_visualStyle;
    QString m_cadence;
    QStringList m_chapters;
    std::optional<QString> m_targetDate;
    bool m_editing = false;
};
