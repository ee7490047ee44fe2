#pragma once

#include "models/attachment.h"
#include "models/conversation.h"
#include "models/screen_snapshot.h"
#include "utils/timestamp.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ChatController;
class ChatWidget;
class ConversationFilesIcon;
class LineIconView;
class PageScaffold;
class QPropertyAnimation;
class RootStateHolders;
class StyledTextLabel;

// The page of one conversation with the assistant, or of a new one, over the chat host in
// conversation mode. The title is the conversation's own once its messages have loaded (its
// id when it has none), "Chat" until then, and "New Chat" for a new conversation.
//
// Expanded: the short title goes to the shell's top bar (which shows the active
// conversation's files control) and the chat content is held to 920. Narrow: the page draws
// its own header (back, the short title with a chevron that opens the details, the files
// control of the conversation) over a details panel (full title, source, creation date) that
// slides open and closed in 300 ms.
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
        // Leaves the page: pops it when there is a page beneath, else goes to the location
        // given (default: the page's navigator, then the navigation sink).
        std::function<void(const QString& fallback)> back = {};
        // Builds the page's chat with its services, once, when the page is made; default (the
        // route builder always gives one): a plain chat that sends no desktop context.
        std::function<std::unique_ptr<ChatController>()> makeChat = {};
    };

    static constexpr int kExpandedContentWidth = 920;
    static constexpr qsizetype kShortTitleLength = 25;
    static constexpr int kDetailsAnimationMs = 300;

    explicit ConversationDetailPage(Options options, QWidget* parent = nullptr);
    ~ConversationDetailPage() override;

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
    // "Today at 9:05", "Yesterday at 14:30", "3 days ago", else "3/7/2025"; "Unknown" without
    // a time. Calendar days from `then` to `now`, in local time.
    [[nodiscard]] static QString creationText(const std::optional<Timestamp>& then,
                                              const Timestamp& now);
    // "/notifications" when the page was opened from a notification, else "/content".
    [[nodiscard]] QString backFallback() const;

    // Narrow layout only (null otherwise).
    [[nodiscard]] QWidget* header() const { return m_header; }
    [[nodiscard]] QWidget* detailsPanel() const { return m_details; }
    [[nodiscard]] ConversationFilesIcon* filesIcon() const { return m_files; }
    [[nodiscard]] bool isDetailsExpanded() const { return m_detailsExpanded; }
    // Opens or closes the details (only with a conversation id).
    void toggleDetails();
    [[nodiscard]] QString sourceLine() const;
    [[nodiscard]] QString createdLine() const;
    void goBack();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader();
    void updateTitle();

    Options m_options;
    std::optional<Conversation> m_conversation;
    ChatWidget* m_chat = nullptr;
    PageScaffold* m_scaffold = nullptr;
    QWidget* m_header = nullptr;
    StyledTextLabel* m_titleLabel = nullptr;
    LineIconView* m_chevron = nullptr;
    ConversationFilesIcon* m_files = nullptr;
    QWidget* m_details = nullptr;
    StyledTextLabel* m_fullTitle = nullptr;
    StyledTextLabel* m_sourceLabel = nullptr;
    StyledTextLabel* m_createdLabel = nullptr;
    QPropertyAnimation* m_animation = nullptr;
    bool m_detailsExpanded = false;
};
