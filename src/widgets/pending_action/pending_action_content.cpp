#include "widgets/pending_action/pending_action_content.h"

#include "models/pending_action_record.h"
#include "widgets/pending_action/pending_action_contents.h"

QWidget* buildPendingActionContent(const PendingActionContentInputs& inputs)
{
    using Kind = PendingActionRecord::ContentKind;
    const QString type = PendingActionRecord::actionType(inputs.record);
    QWidget* content = nullptr;
    switch (PendingActionRecord::contentKindOf(inputs.record)) {
    case Kind::commentReply:
        content = PendingActionContents::commentReply(inputs);
        break;
    case Kind::dmReply:
        content = PendingActionContents::dmReply(inputs);
        break;
    case Kind::reviewReply:
        content = PendingActionContents::reviewReply(inputs);
        break;
    case Kind::emailReply:
        content = PendingActionContents::emailReply(inputs);
        break;
    case Kind::agentInterrupt:
        content = PendingActionContents::agentInterrupt(inputs);
        break;
    case Kind::adSpendChange:
        content = PendingActionContents::adSpendChange(inputs);
        break;
    case Kind::budgetShift:
        content = PendingActionContents::budgetShift(inputs);
        break;
    case Kind::calendarRsvp:
        content = PendingActionContents::calendarRsvp(inputs, type);
        break;
    case Kind::calendarConflict:
        content = PendingActionContents::calendarConflict(inputs);
        break;
    case Kind::calendarAction:
        content = PendingActionContents::calendarAction(inputs, type);
        break;
    case Kind::recipients:
        content = PendingActionContents::recipients(inputs);
        break;
    case Kind::decisionDraft:
    case Kind::generic:
        content = PendingActionContents::generic(inputs);
        break;
    case Kind::broadcastPost:
        content = PendingActionContents::broadcastPost(inputs);
        break;
    }
    content->setObjectName(QStringLiteral("pendingActionContent"));
    return content;
}
