#include "widgets/proposals/subject_create_prerequisite_body.h"

#include "widgets/proposals/prerequisite_kind.h"
#include "widgets/proposals/subject_create_prerequisite_card.h"

namespace {

using SubjectCreateKind = PrerequisiteKindDescription<SubjectCreatePrerequisiteCardState>;

const SubjectCreateKind& subjectCreatePrerequisiteKind()
{
    static const SubjectCreateKind kind{
        .failureSentence =
            QStringLiteral("I wanted to add this but couldn't read the details. Please try again."),
        .failureName = QStringLiteral("subjectCreatePrerequisiteUnreadable"),
        .card = [](const std::shared_ptr<SubjectCreatePrerequisiteCardState>& state,
                   QWidget* context) -> QWidget* {
            return new SubjectCreatePrerequisiteCard(state, context);
        },
    };
    return kind;
}

} // namespace

QWidget* renderSubjectCreatePrerequisiteBody(QWidget* context, const Message& message,
                                             HitlPayloadController& controller)
{
    return renderPrerequisiteKind(subjectCreatePrerequisiteKind(), context, message, controller);
}

std::shared_ptr<const ChatResumeEvent>
composeSubjectCreatePrerequisiteConfirmEvent(QWidget*, const Message& message,
                                             HitlPayloadController& controller)
{
    return composePrerequisiteKindConfirm<SubjectCreatePrerequisiteCardState>(message, controller);
}
