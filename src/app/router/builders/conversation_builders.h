#pragma once

#include <QString>

#include <optional>

class QWidget;
struct RouterState;

// The conversation pages and the compact assistant. Each builder returns a new page for its route;
// the caller owns it. Until a real page lands its builder returns a PlaceholderPage titled with the
// class name (the compact assistant's still does).

// A conversation by path id; the id "new" opens a new conversation. The hand-off (seed text,
// attachments, screen snapshot) is read from the extra by ConversationHandoff::fromExtra.
[[nodiscard]] QWidget* buildConversationDetailPage(const RouterState& state);

// A new conversation, without arguments (shown in a band).
[[nodiscard]] QWidget* buildNewConversationPage(const RouterState& state);

// The desktop home's form of a conversation chosen by query (shown in a band).
[[nodiscard]] QWidget* buildConversationDetailPageFor(const RouterState& state,
                                                      const QString& conversationId,
                                                      const std::optional<QString>& from);

// The compact window's page: the floating composer's chat when one is attached, else a new chat
// of its own; "Expand to full window" leaves compact mode.
[[nodiscard]] QWidget* buildCompactAssistantPage(const RouterState& state);

// The list of past conversations ("/content").
[[nodiscard]] QWidget* buildContentPage(const RouterState& state);
