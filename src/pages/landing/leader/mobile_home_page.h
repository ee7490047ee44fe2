#pragma once

#include "models/conversation.h"
#include "models/home_widget.h"
#include "models/session_context.h"
#include "models/user.h"
#include "state/dashboard/dashboard_controller.h"
#include "theme/ui/elegant/drag_velocity_tracker.h"
#include "theme/ui/mobile_rail.h"
#include "widgets/chat/chat_widget.h"
#include "widgets/prompt_suggestions.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class DashboardConfigViewModel;
class FloatingComposerSession;
class LazyListView;
class MobileHomeConversation;
class LineIconView;
class MobileWidgetCarousel;
class QStackedLayout;
class QVariantAnimation;
class ScopeContextViewModel;
class StyledTextLabel;
class HomeConversationLoader;
class TeamContextViewModel;
class WidgetFailureToastObserver;

// The leader's home in the narrow layout. Without a conversation: a top bar (avatar and
// greeting, workspace pill, inbox button) over the dashboard cards one at a time, the failure
// card while the cards cannot be fetched, or the empty feed with prompt suggestions, over a
// faint brand monogram; the avatar and the inbox button open the side rails and horizontal
// swipes lead to the setup hub and the command centre. With a conversation: a back button, the
// title with a collapsible details panel, and the chat view of that conversation.
//
// A view over its DashboardController (the card feed, its failure card and the actions on one
// card) that reads the HomeContextBridge above it (may be absent) and hands its permissions to
// the controller. UI thread only.
class MobileHomePage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDismissDelayMs = DashboardController::kDismissDelayMs;
    static constexpr int kPromptsFadeMs = 500;
    static constexpr double kTopBarHeight = 56;
    static constexpr double kMonogramSize = 120;
    static constexpr double kEmptyFeedTop = 232;

    struct Inputs {
        std::optional<QString> conversationId = {};
        // "notifications" sends the conversation's back button to the notifications.
        std::optional<QString> from = {};
        bool hasTeamMemberships = false;
    };

    // What the page reads and drives; the route builder fills it.
    struct Environment {
        // The card feed (a narrow-home controller); without one the feed never loads.
        std::shared_ptr<DashboardController> controller;
        // Reads the conversation of the conversation mode; without one the title stays "Chat".
        std::shared_ptr<HomeConversationLoader> conversation;
        // Opens a page on top of the current one (default: replaces the location, the only
        // navigation the page library reaches).
        std::function<void(const QString& location)> push;
        // Replaces the location (default: NavigationSink).
        std::function<void(const QString& location)> go;
        // Opens a web address outside the application (default: the system's handler).
        std::function<bool(const QUrl& url)> openUrl;
        QPointer<DashboardConfigViewModel> config;
        QPointer<ScopeContextViewModel> scope;
        QPointer<TeamContextViewModel> team;
        QPointer<FloatingComposerSession> composer;
        // The signed-in user and the cached session context; empty: none.
        std::function<std::optional<User>()> user;
        std::function<std::optional<SessionContext>()> session;
        // Default: the window is at least 840 logical pixels wide.
        std::function<bool()> expanded;
        // Default: showReorderWidgetsSheet, showWidgetCatalogDrawer, showAddWidgetChatModal.
        std::function<QCoro::Task<bool>(QWidget* context, std::function<void()> onEdit,
                                        QList<std::pair<QString, QString>> titles)>
            openReorderSheet;
        std::function<QCoro::Task<void>(QWidget* context, std::function<void()> onChanged)>
            openWidgetCatalog;
        std::function<QCoro::Task<void>(QWidget* context, std::function<void()> onChanged)>
            openAddWidget;
    };

    // The failure texts: while a report is sent, after delivery, after queueing (offline).
    [[nodiscard]] static QString reportingText();
    [[nodiscard]] static QString deliveredText();
    [[nodiscard]] static QString queuedText();

    MobileHomePage(Inputs inputs, Environment environment, QWidget* parent = nullptr);
    ~MobileHomePage() override;

    // A new conversation id gives the chat view a fresh key and forgets the loaded record.
    void setConversationId(const std::optional<QString>& conversationId);

    // State, for tests and the shell (the controller's).
    [[nodiscard]] const Inputs& inputs() const { return m_inputs; }
    [[nodiscard]] DashboardController* controller() const { return m_controller.get(); }
    [[nodiscard]] const QList<HomeWidget>& cards() const { return m_controller->cards(); }
    [[nodiscard]] QStringList cardIds() const;
    [[nodiscard]] bool isLoading() const { return !m_controller->isLoaded(); }
    [[nodiscard]] bool isBackgroundFetching() const { return m_controller->isStreaming(); }
    [[nodiscard]] const QSet<QString>& dismissingIds() const
    {
        return m_controller->dismissingIds();
    }
    [[nodiscard]] const QSet<QString>& resyncingIds() const
    {
        return m_controller->refreshingIds();
    }
    [[nodiscard]] const std::optional<QString>& failureMessage() const
    {
        return m_controller->failure();
    }
    [[nodiscard]] bool isReportingFailure() const { return m_controller->isReporting(); }
    [[nodiscard]] const std::optional<Conversation>& conversation() const;
    [[nodiscard]] bool isExpanded() const;
    [[nodiscard]] double promptsFade() const { return m_promptsFade; }
    [[nodiscard]] double scrollOffset() const { return m_scrollOffset; }
    [[nodiscard]] quint64 chatKey() const;

    // The derived conditions of the current build.
    [[nodiscard]] bool hasVisibleWidgets() const;
    [[nodiscard]] bool shouldShowPrompts() const;
    [[nodiscard]] bool shouldShowWidgets() const;
    [[nodiscard]] bool shouldShowCarousel() const;
    [[nodiscard]] bool shouldCenterMonogram() const;
    [[nodiscard]] bool canEditDashboard() const;

    // What is drawn now.
    [[nodiscard]] MobileWidgetCarousel* carousel() const { return m_carousel; }
    [[nodiscard]] bool showsFailureCard() const;
    [[nodiscard]] bool showsEmptyFeed() const;
    [[nodiscard]] QString emptyHeadline() const;
    [[nodiscard]] QString emptyFollowUp() const;
    [[nodiscard]] PromptSuggestions* promptSuggestions() const { return m_prompts; }
    [[nodiscard]] QWidget* emptyBlock() const { return m_emptyBlock; }
    [[nodiscard]] LazyListView* emptyFeedView() const { return m_emptyView; }
    [[nodiscard]] double feedBottomInset() const;
    [[nodiscard]] double monogramTop() const { return m_monogramTop; }
    [[nodiscard]] double monogramTargetTop() const;
    [[nodiscard]] double monogramScale() const;
    [[nodiscard]] double monogramOpacity() const;
    [[nodiscard]] QWidget* avatarGroup() const { return m_avatarGroup; }
    [[nodiscard]] QString greetingName() const;
    [[nodiscard]] bool showsGreeting() const { return m_greeting != nullptr; }
    [[nodiscard]] QWidget* teamPill() const { return m_teamPill; }
    [[nodiscard]] QWidget* inboxButton() const { return m_inboxButton; }
    [[nodiscard]] QWidget* backButton() const { return m_backButton; }
    [[nodiscard]] QString barTitleText() const;
    [[nodiscard]] QString detailsTitleText() const;
    [[nodiscard]] QString detailsSourceText() const;
    [[nodiscard]] QString detailsCreatedText() const;
    [[nodiscard]] QWidget* titleRow() const;
    [[nodiscard]] ChatWidget* chatWidget() const;
    [[nodiscard]] MobileRailPanel* openRail() const { return m_rail; }

    // The page's actions (what the controls and the carousel call).
    QCoro::Task<void> onRefresh();
    QCoro::Task<void> refreshWidget(HomeWidget card);
    void dismissWidget(const QString& cardId, bool persistent);
    QCoro::Task<void> openReorderSheet();
    QCoro::Task<void> openWidgetCatalog();
    void onCardTap(const HomeWidget& card);
    void openRoute(const QString& target);
    void openSetupRail();
    void openInboxRail();
    void toggleExpanded();
    // A horizontal swipe over the page that ended at `velocity` (logical px/s, right positive).
    void handleSwipeEnd(double velocity);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void afterFirstFrame();
    void onCardsChanged(const DashboardCardChanges& changes);

    // A callback that runs `action` with the page while the page still exists.
    template <typename Action> [[nodiscard]] std::function<void()> whileShown(Action action)
    {
        QPointer<MobileHomePage> self(this);
        return [self, action] {
            if (self) {
                action(self.data());
            }
        };
    }
    [[nodiscard]] std::function<void()> pushAction(const QString& location);
    void runPromptsFade(bool forward);
    [[nodiscard]] bool expandedLayout() const;

    void buildFrame();
    QWidget* buildTopBar();
    QWidget* buildProfileAvatar();
    QWidget* buildTeamPill();
    QWidget* buildInboxButton();
    QWidget* buildFeedArea();
    QWidget* buildFailureCard();
    void refresh();
    void placeFeedLayers();
    void moveMonogram();

    Inputs m_inputs;
    Environment m_env;
    std::shared_ptr<DashboardController> m_controller;

    // State, in the order of the page's contract.
    // The conversation mode's pieces and record.
    MobileHomeConversation* m_conversation = nullptr;
    QVariantAnimation* m_promptsFadeAnimation = nullptr;
    double m_promptsFade = 1;
    double m_scrollOffset = 0;
    // The failure text the failure card was last built with.
    std::optional<QString> m_shownFailure;

    // Drawing.
    WidgetFailureToastObserver* m_failureObserver = nullptr;
    QWidget* m_topArea = nullptr;
    // Only in conversation mode.
    QWidget* m_topBar = nullptr;
    QWidget* m_avatarGroup = nullptr;
    QWidget* m_greeting = nullptr;
    QString m_greetingName;
    QWidget* m_teamPill = nullptr;
    QWidget* m_inboxButton = nullptr;
    QWidget* m_backButton = nullptr;
    QWidget* m_mainArea = nullptr;
    QStackedLayout* m_mainStack = nullptr;
    QWidget* m_feedArea = nullptr;
    QWidget* m_monogram = nullptr;
    QVariantAnimation* m_monogramMove = nullptr;
    double m_monogramTop = 64;
    MobileWidgetCarousel* m_carousel = nullptr;
    LazyListView* m_failureView = nullptr;
    LazyListView* m_emptyView = nullptr;
    QPointer<QWidget> m_emptyBlock;
    // What the empty feed's row was last built for.
    QString m_emptyKey;
    QPointer<PromptSuggestions> m_prompts;
    QPointer<MobileRailPanel> m_rail;
    DragVelocityTracker m_swipe;
    bool m_swiping = false;
};
