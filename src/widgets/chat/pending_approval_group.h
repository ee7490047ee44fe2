#pragma once

#include "models/message.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class ElegantSegmentedControl;
class ElegantSelect;
class ElegantToneChip;
class PendingApprovalGroupState;
class QStackedWidget;
class StyledTextLabel;

// A run of consecutive interrupts of one turn shown as one group: the count line ("3 things
// waiting for you", or "1 of 3 still waiting" once some are settled), a switcher with one entry
// per member and its state (segments up to four members, a dropdown from five), the active
// member's label and state chip (up to four members), and every member's control, built by the
// builder, stacked so that only the active one shows. The hidden members stay built, so each
// card keeps its note, its edits and its draft while another is shown.
//
// The active member lives in the group's state. The chat page rebuilds the group whenever a
// member's pending state changes; handing every rebuild the same state object lets the group
// move on to the next waiting member once the shown one is answered.
class PendingApprovalGroup final : public QWidget {
    Q_OBJECT
public:
    enum class MemberState { waiting, done, declined, lapsed };
    using Builder = std::function<QWidget*(const Message& message, QWidget* parent)>;

    // With a state of its own, for a group that is never rebuilt.
    PendingApprovalGroup(QList<Message> members, Builder builder, QWidget* parent = nullptr);
    // With the state the chat page keeps for the run; a null state is replaced by a new one.
    PendingApprovalGroup(QList<Message> members, Builder builder,
                         std::shared_ptr<PendingApprovalGroupState> state,
                         QWidget* parent = nullptr);

    // "interruptStatus" absent or "PENDING": waiting; else by "resolutionKind": "declined",
    // "rejected", "skipped" declined; "expired", "superseded" lapsed; anything else done.
    [[nodiscard]] static MemberState stateOf(const Message& message);
    // "Waiting", "Done", "Declined", "Lapsed".
    [[nodiscard]] static QString stateText(MemberState state);
    [[nodiscard]] static QString headerText(const QList<Message>& members);
    // The metadata "headline" when not blank, else the content; trimmed; "Approval <n>" when
    // empty; longer than 48 characters: the first 47, trailing blanks removed, and "…".
    [[nodiscard]] static QString labelOf(const Message& message, int index);
    // The segment label: "<n>" and " ✓", " ✕" or " –" for a settled member.
    [[nodiscard]] static QString segmentLabel(MemberState state, int index);
    // The dropdown option: "<n>. <label>" and " — done", " — declined" or " — lapsed".
    [[nodiscard]] static QString optionLabel(const Message& message, int index);

    // The count line.
    [[nodiscard]] QString header() const;
    [[nodiscard]] const std::shared_ptr<PendingApprovalGroupState>& state() const
    {
        return m_state;
    }
    [[nodiscard]] int activeIndex() const;
    // Shows member `index`, as a choice in the switcher does.
    void setActiveIndex(int index);
    // The members' controls, in order (null where the builder gave none).
    [[nodiscard]] QList<QWidget*> memberWidgets() const { return m_memberWidgets; }
    // Null from five members on.
    [[nodiscard]] ElegantSegmentedControl* segments() const { return m_segments; }
    // Null up to four members.
    [[nodiscard]] ElegantSelect* select() const { return m_select; }
    // The active member's label (null from five members on).
    [[nodiscard]] StyledTextLabel* activeLabel() const { return m_activeLabel; }
    // The active member's state chip (null from five members on; hidden while it waits).
    [[nodiscard]] ElegantToneChip* activeChip() const { return m_activeChip; }

private:
    void refresh();

    QList<Message> m_members;
    std::shared_ptr<PendingApprovalGroupState> m_state;
    StyledTextLabel* m_header = nullptr;
    ElegantSegmentedControl* m_segments = nullptr;
    ElegantSelect* m_select = nullptr;
    StyledTextLabel* m_activeLabel = nullptr;
    ElegantToneChip* m_activeChip = nullptr;
    QStackedWidget* m_stack = nullptr;
    QList<QWidget*> m_memberWidgets;
};
