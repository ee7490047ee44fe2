#include "theme/ui/shell/conversation_files_icon.h"

ConversationFilesIcon::ConversationFilesIcon(QString conversationId, double popupWidth,
                                             QWidget* parent)
    : QWidget(parent)
    , m_conversationId(std::move(conversationId))
    , m_popupWidth(popupWidth)
{
    setObjectName(QStringLiteral("ConversationFilesIcon"));
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(0, 0);
}
