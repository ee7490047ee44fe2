#pragma once

#include "models/message.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;

// Consecutive interrupts of one turn shown as one group, in its least form: a header with the
// count ("3 things waiting for you", or "1 of 3 still waiting" once some are settled) over every
// member, each built through the given builder under its state (Waiting, Done, Declined,
// Lapsed).
class PendingApprovalGroup final : public QWidget {
    Q_OBJECT
public:
    enum class MemberState { waiting, done, declined, lapsed };
    using Builder = std::function<QWidget*(const Message& message, QWidget* parent)>;

    PendingApprovalGroup(QList<Message> members, Builder builder, QWidget* parent = nullptr);

    // "interruptStatus" absent or "PENDING": waiting; else by "resolutionKind": "declined",
    // "rejected", "skipped" declined; "expired", "superseded" lapsed; anything else done.
    [[nodiscard]] static MemberState stateOf(const Message& message);
    [[nodiscard]] static QString stateText(MemberState state);
    [[nodiscard]] static QString headerText(const QList<Message>& members);

    [[nodiscard]] QString header() const;

private:
    QLabel* m_header = nullptr;
};
