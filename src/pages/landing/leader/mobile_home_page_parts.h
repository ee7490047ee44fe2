#pragma once

#include "models/conversation.h"
#include "models/session_context.h"
#include "models/user.h"
#include "theme/ui/mobile_rail.h"

#include <QList>
#include <QPointer>
#include <QEasingCurve>
#include <QString>

#include <functional>
#include <optional>

class FloatingComposerSession;
class TeamContextViewModel;
class InkTapSurface;
class LineIconView;
class PromptSuggestions;
class QWidget;
class QVariantAnimation;
class StyledTextLabel;

// The pieces the leader's narrow home builds itself of, fed plain values; the page keeps the
// pointers they hand back.
namespace MobileHomePageParts {

// The avatar, with "namaste," and the first name (else "there") unless `withGreeting` is false.
struct Avatar {
    InkTapSurface* group = nullptr;
    QWidget* greeting = nullptr;
    QString greetingName;
};
[[nodiscard]] Avatar profileAvatar(const std::optional<User>& user, bool withGreeting,
                                   std::function<void()> onTap);

[[nodiscard]] InkTapSurface* inboxButton(std::function<void()> onTap);

// The compact workspace pill; a tap lists the session's memberships to switch to.
[[nodiscard]] QWidget* teamPill(QPointer<TeamContextViewModel> team,
                                std::optional<SessionContext> session);

// The conversation title and its chevron, which open the details.
struct TitleRow {
    InkTapSurface* row = nullptr;
    StyledTextLabel* title = nullptr;
    LineIconView* chevron = nullptr;
};
[[nodiscard]] TitleRow titleRow(std::function<void()> onTap);

// The folded details of the conversation: its title, source and creation lines.
struct DetailsPanel {
    QWidget* panel = nullptr;
    StyledTextLabel* title = nullptr;
    StyledTextLabel* source = nullptr;
    StyledTextLabel* created = nullptr;
};
[[nodiscard]] DetailsPanel detailsPanel();

// The conversation's title in the bar (cut to 25 characters) and its details: its source and
// when it was made ("Chat" and a direct message while no record is known). Null labels are left.
void showConversation(const std::optional<Conversation>& conversation, StyledTextLabel* barTitle,
                      const DetailsPanel& details);

// The feed's column: `top` over, with `withPrompts`, the prompt suggestions (a tap drafts the
// prompt) at `promptsOpacity`.
struct PromptColumn {
    QWidget* column = nullptr;
    PromptSuggestions* prompts = nullptr;
};
[[nodiscard]] PromptColumn promptColumn(QWidget* top, bool withPrompts, double promptsOpacity,
                                        QPointer<FloatingComposerSession> composer);

// The brand monogram behind the feed, `size` logical pixels, faded through an opacity effect.
[[nodiscard]] QWidget* monogram(double size, QWidget* parent);

// A run from 0 to 1 over `ms` along `curve`, owned by `parent`.
[[nodiscard]] QVariantAnimation* easedRun(QObject* parent, int ms, QEasingCurve::Type curve);

// The rails' tiles; `push` makes the action that opens a location on top.
using PushAction = std::function<std::function<void()>(const QString& location)>;
[[nodiscard]] QList<MobileRailItem> setupRailItems(std::function<void()> editWidgets,
                                                   std::function<void()> addWidget,
                                                   const PushAction& push);
[[nodiscard]] QList<MobileRailItem> inboxRailItems(const PushAction& push);
[[nodiscard]] QList<MobileRailItem> inboxRailSecondaryItems(const PushAction& push);

// A bar's hairline at its foot (the details panel on the card background, `filled`).
void paintFoot(QWidget* widget, bool filled);

} // namespace MobileHomePageParts
