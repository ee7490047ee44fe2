#include "pages/conversations/conversation_detail_page.h"

#include "models/interaction_preset.h"
#include "services/chat_service.h"
#include "theme/app_theme.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/chat/chat_widget.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

InteractionPreset conversationPreset(const QString& id, const QString& label,
                                     const QString& prompt, const QString& description)
{
    return InteractionPreset{id, label, prompt, 0, description};
}

// The starter cards of a new conversation.
QList<InteractionPreset> conversationPresets()
{
    return {conversationPreset(
                u"generate_tweet"_s, u"Generate a Tweet"_s,
                u"Generate an appropriate tweet abiding by my narrative and emulating my writing style."_s,
                u"Create a tweet from this conversation"_s),
            conversationPreset(
                u"get_supporters"_s, u"Get Supporters List"_s,
                u"Get the list of my supporters and show them in a tabular format."_s,
                u"Get the list of my supporters"_s),
            conversationPreset(u"assign_task"_s, u"Assign task to"_s,
                               u"Assign a task to my team member."_s,
                               u"Assign a task to my team member"_s)};
}

} // namespace

ConversationDetailPage::ConversationDetailPage(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(u"conversation-detail-page"_s);
    setAccessibleName(u"Conversation"_s);

    ChatWidget::Options chat;
    chat.chatContext = ChatContext::conversation;
    chat.conversationId = m_options.conversationId;
    chat.initialQuery = m_options.query;
    chat.seedText = m_options.seedText;
    chat.initialAttachments = m_options.attachments;
    chat.seedSnapshot = m_options.screenSnapshot;
    chat.hintText = u"Tell me what to do..."_s;
    chat.presets = conversationPresets();
    chat.autofocus = true;
    if (m_options.expanded) {
        chat.maxContentWidth = kExpandedContentWidth;
    }
    chat.holders = m_options.holders;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_titleLabel = new StyledTextLabel(QString(), AppTheme::labelLarge,
                                       [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    m_titleLabel->setObjectName(u"conversation-title"_s);
    m_titleLabel->setWordWrap(false);
    m_titleLabel->setAlignment(Qt::AlignHCenter);
    auto* titleRow = new QWidget;
    auto* titleBox = new QVBoxLayout(titleRow);
    titleBox->setContentsMargins(24, 14, 24, 10);
    titleBox->addWidget(m_titleLabel);
    column->addWidget(titleRow);

    m_chat = new ChatWidget(std::move(chat), this);
    column->addWidget(m_chat, 1);

    if (m_options.conversationId) {
        connect(m_chat->chatService(), &ChatService::changed, this,
                &ConversationDetailPage::updateTitle);
    }
    updateTitle();
}

QString ConversationDetailPage::title() const
{
    if (m_loadedTitle) {
        return *m_loadedTitle;
    }
    return m_options.conversationId ? u"Chat"_s : u"New Chat"_s;
}

QString ConversationDetailPage::shortTitle(const QString& title)
{
    if (title.size() <= kShortTitleLength) {
        return title;
    }
    return title.left(kShortTitleLength) + u"..."_s;
}

void ConversationDetailPage::updateTitle()
{
    // A conversation with messages names itself; its id stands in for a missing title.
    if (m_options.conversationId && !m_loadedTitle) {
        const ChatService* service = m_chat->chatService();
        if (!service->messages().isEmpty()) {
            const std::optional<QString>& named = service->conversationTitle();
            m_loadedTitle =
                named && !named->isEmpty() ? *named : *m_options.conversationId;
        }
    }
    const QString text = title();
    m_titleLabel->setText(shortTitle(text));
    m_titleLabel->setAccessibleName(text);
    m_titleLabel->setToolTip(text == shortTitle(text) ? QString() : text);
}
