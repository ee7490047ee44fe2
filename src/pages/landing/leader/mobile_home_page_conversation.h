#pragma once

#include "models/conversation.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <memory>
#include <optional>

class ChatWidget;
class HomeConversationLoader;
class LineIconView;
class QVariantAnimation;
class QWidget;
class StyledTextLabel;

// The conversation mode of the leader's narrow home: the bar's title with the chevron that folds
// the details panel open, the details (title, source, creation), the chat view of the
// conversation, and the conversation's record, read once through the loader (none: the title
// stays "Chat"). A new conversation id gives the chat view a fresh key and forgets the record.
// Owned by the page; a record that arrives after the page has gone, or for an older key, is
// dropped. UI thread only.
class MobileHomeConversation final : public QObject {
    Q_OBJECT
public:
    static constexpr int kExpandMs = 300;

    MobileHomeConversation(std::optional<QString> conversationId,
                           std::shared_ptr<HomeConversationLoader> loader, QWidget* page);
    ~MobileHomeConversation() override;

    // The bar's title row and the details panel under the bar; each made once.
    [[nodiscard]] QWidget* makeTitleRow();
    [[nodiscard]] QWidget* makeDetailsPanel();
    // Where the chat view lives.
    [[nodiscard]] QWidget* chatHost() const { return m_chatHost; }

    void setConversationId(const std::optional<QString>& conversationId);
    // Reads the record of the current conversation once; not awaited by the page.
    QCoro::Task<void> load();
    void toggleExpanded();
    // The texts of the bar and the details for what is known now.
    void showTexts();

    [[nodiscard]] const std::optional<Conversation>& record() const { return m_record; }
    [[nodiscard]] quint64 key() const { return m_key; }
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    [[nodiscard]] ChatWidget* chat() const;
    [[nodiscard]] QWidget* titleRow() const { return m_titleRow; }
    [[nodiscard]] QString barTitleText() const;
    [[nodiscard]] QString detailsTitleText() const;
    [[nodiscard]] QString detailsSourceText() const;
    [[nodiscard]] QString detailsCreatedText() const;

Q_SIGNALS:
    // The record arrived (the page redraws its bar).
    void recordChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildChat();

    std::optional<QString> m_conversationId;
    std::shared_ptr<HomeConversationLoader> m_loader;
    std::optional<Conversation> m_record;
    quint64 m_key = 1;
    bool m_expanded = false;
    QVariantAnimation* m_expand = nullptr;
    QWidget* m_chatHost = nullptr;
    QPointer<ChatWidget> m_chat;
    QWidget* m_titleRow = nullptr;
    StyledTextLabel* m_barTitle = nullptr;
    LineIconView* m_chevron = nullptr;
    QWidget* m_details = nullptr;
    StyledTextLabel* m_detailsTitle = nullptr;
    StyledTextLabel* m_detailsSource = nullptr;
    StyledTextLabel* m_detailsCreated = nullptr;
};
