#include "widgets/proposals/source_adapter_prerequisite_body.h"

#include "widgets/proposals/prerequisite_kind.h"
#include "widgets/proposals/source_adapter_prerequisite_card.h"

namespace {

using SourceAdapterKind = PrerequisiteKindDescription<SourceAdapterPrerequisiteCardState>;

const SourceAdapterKind& sourceAdapterPrerequisiteKind()
{
    static const SourceAdapterKind kind{
        .failureSentence = QStringLiteral(
            "I wanted to discover a source but the payload looks empty \u2014 please try again."),
        .failureName = QStringLiteral("sourceAdapterPrerequisiteUnreadable"),
        .card = [](const std::shared_ptr<SourceAdapterPrerequisiteCardState>& state,
                   QWidget* context) -> QWidget* {
            return new SourceAdapterPrerequisiteCard(state, context);
        },
    };
    return kind;
}

} // namespace

QWidget* renderSourceAdapterPrerequisiteBody(QWidget* context, const Message& message,
                                             HitlPayloadController& controller)
{
    return renderPrerequisiteKind(sourceAdapterPrerequisiteKind(), context, message, controller);
}

std::shared_ptr<const ChatResumeEvent>
composeSourceAdapterPrerequisiteConfirmEvent(QWidget*, const Message& message,
                                             HitlPayloadController& controller)
{
    return composePrerequisiteKindConfirm<SourceAdapterPrerequisiteCardState>(message, controller);
}
