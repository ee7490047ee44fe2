#include "widgets/chat/attach_action.h"

QString enumText(AttachAction action)
{
    return action == AttachAction::upload ? QStringLiteral("_AttachAction.upload")
                                          : QStringLiteral("_AttachAction.pickFromLibrary");
}

QString attachActionLabel(AttachAction action)
{
    return action == AttachAction::upload ? QStringLiteral("Upload a new file")
                                          : QStringLiteral("Pick from your library");
}
