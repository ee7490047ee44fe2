#pragma once

#include "models/attachment.h"
#include "models/screen_snapshot.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class ChatWidget;
class RootStateHolders;
class StyledTextLabel;

// The page of one conversation with the assistant, or of a new one: a title line over the chat
// host in conversation mode. The title is the conversation's own once its messages have loaded,
// "Chat" until then, and "New Chat" for a new conversation.
class ConversationDetailPage final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<QString> conversationId = {};
        std::optional<QString> from = {};
        std::optional<QString> query = {};
        std::optional<QString> seedText = {};
        std::optional<QList<Attachment>> attachments = {};
        std::optional<ScreenSnapshot> screenSnapshot = {};
        // The desktop layout holds the chat content to a readable width.
        bool expanded = false;
        RootStateHolders* holders = nullptr;
    };

    static constexpr int kExpandedContentWidth = 920;
    static constexpr qsizetype kShortTitleLength = 25;

    explicit ConversationDetailPage(Options options, QWidget* parent = nullptr);

    [[nodiscard]] const std::optional<QString>& conversationId() const
    {
        return m_options.conversationId;
    }
    [[nodiscard]] const std::optional<QString>& from() const { return m_options.from; }
    [[nodiscard]] const std::optional<QString>& query() const { return m_options.query; }
    [[nodiscard]] const std::optional<QString>& seedText() const { return m_options.seedText; }
    [[nodiscard]] bool hasAttachments() const
    {
        return m_options.attachments && !m_options.attachments->isEmpty();
    }
    [[nodiscard]] bool hasScreenSnapshot() const { return m_options.screenSnapshot.has_value(); }

    [[nodiscard]] ChatWidget* chatWidget() const { return m_chat; }
    // The conversation's title, or the fallback while none is known.
    [[nodiscard]] QString title() const;
    // The title cut to its first 25 characters and "..." when longer.
    [[nodiscard]] static QString shortTitle(const QString& title);

private:
    void updateTitle();

    Options m_options;
    std::optional<QString> m_loadedTitle;
    ChatWidget* m_chat = nullptr;
    StyledTextLabel* m_titleLabel = nullptr;
};
