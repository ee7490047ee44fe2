#include "widgets/proposals/connection_prerequisite_body.h"

#include "widgets/proposals/connection_prerequisite_card.h"
#include "widgets/proposals/prerequisite_kind.h"

namespace {

using ConnectionKind = PrerequisiteKindDescription<ConnectionPrerequisiteCardState>;

const ConnectionKind& connectionPrerequisiteKind()
{
    static const ConnectionKind kind{
        .failureSentence = QStringLiteral(
            "A connection setup is needed \u2014 but the prerequisite payload was empty."),
        .failureName = QStringLiteral("connectionPrerequisiteUnreadable"),
        .card = [](const std::shared_ptr<ConnectionPrerequisiteCardState>& state, QWidget* context)
            -> QWidget* { return new ConnectionPrerequisiteCard(state, context); },
    };
    return kind;
}

} // namespace

QWidget* renderConnectionPrerequisiteBody(QWidget* context, const Message& message,
                                          HitlPayloadController& controller)
{
    return renderPrerequisiteKind(connectionPrerequisiteKind(), context, message, controller);
}

std::shared_ptr<const ChatResumeEvent>
composeConnectionPrerequisiteConfirmEvent(QWidget*, const Message& message,
                                          HitlPayloadController& controller)
{
    return composePrerequisiteKindConfirm<ConnectionPrerequisiteCardState>(message, controller);
}
