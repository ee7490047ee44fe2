#pragma once

#include "models/attachment.h"
#include "models/bound_artifact.h"
#include "models/interaction_preset.h"
#include "models/screen_snapshot.h"
#include "state/chat/chat_controller.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include <qcorotask.h>

class ArtifactPanelController;
class AttachmentStagingController;
class ChatPresetGrid;
class ChatConversationDataSource;
class ChatWarningBanner;
class Composer;
class ConversationView;
class FloatingComposerSession;
class Message;
class PendingApprovalGroupState;
class QBoxLayout;
class QTimer;
class QVariantAnimation;
class RootStateHolders;
class ScrollToBottomButton;
class SuggestionStrip;
class TextController;
struct ArtifactPreOpenSignal;
struct ComposerInputs;
enum class SpeechState;

// The mode a chat page runs in: the general assistant with its own input bar, the chat page of
// one conversation (typed into through the shell's floating composer), or the running
// transcript of a voice conversation.
enum class ChatContext { general, conversation, speech };

// The application's life cycle as the chat page reads it.
enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

// What the speech mode shows of the voice conversation, as its host hands it over.
struct ChatSpeechView {
    // The running transcript: a line for each text the voice server sent.
    QString transcript = {};
    // Value-initialised: idle.
    SpeechState state{};
};

// The chat page: one conversation with the assistant over the chat controller its host hands it.
// It opens a new chat or an existing conversation, sends the host's initial query once, lends its
// chat to the floating composer while it is the newest visible chat page, keeps an open
// conversation fresh (a 30 s idle chain and a return to the foreground), keeps the reading
// position when older messages arrive, and feeds the artifact panel with what the assistant
// produces. It shows the caution banner, the transcript (skeleton, error and empty states),
// the starter cards or follow-up chips, runs of waiting approvals as one group and the
// scroll-to-bottom button; in speech mode the voice transcript its host hands it (speech and
// setSpeech()) and its own input bar.
class ChatWidget final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRefreshIntervalMs = 30000;
    static constexpr qint64 kRefreshQuietMicros = 10000000;
    static constexpr qint64 kResumeAwaySeconds = 30;
    static constexpr int kInitialSendDelayMs = 100;
    static constexpr int kBottomSlack = 200;
    static constexpr int kLoadOlderThreshold = 100;

    struct Options {
        ChatContext chatContext = ChatContext::conversation;
        std::optional<QString> conversationId = {};
        std::optional<QString> initialQuery = {};
        std::optional<QString> seedText = {};
        std::optional<QList<Attachment>> initialAttachments = {};
        std::optional<ScreenSnapshot> seedSnapshot = {};
        QString hintText = {};
        QList<InteractionPreset> presets = {};
        std::optional<int> maxContentWidth = {};
        bool autofocus = false;
        // The app-wide holders; each given one wins over `holders`. All may be null.
        ArtifactPanelController* panel = nullptr;
        FloatingComposerSession* composerSession = nullptr;
        RootStateHolders* holders = nullptr;
        // Speech mode: the voice conversation as it stands when the page opens.
        ChatSpeechView speech = {};
        // The page's chat, built by its host; required. The page takes it over (as its first
        // child) and disposes of it when it closes, which ends every request of the chat.
        std::unique_ptr<ChatController> controller = {};
    };

    explicit ChatWidget(Options options, QWidget* parent = nullptr);
    ~ChatWidget() override;

    // As given, but for the controller (the page holds it).
    [[nodiscard]] const Options& options() const { return m_options; }
    [[nodiscard]] ChatController* chat() const { return m_chat; }

    // The page's parts (null while not shown).
    [[nodiscard]] ChatWarningBanner* banner() const { return m_banner; }
    [[nodiscard]] ConversationView* conversationView() const { return m_view; }
    [[nodiscard]] ChatPresetGrid* presetGrid() const { return m_presetGrid; }
    [[nodiscard]] SuggestionStrip* suggestionStrip() const { return m_strip; }
    [[nodiscard]] ScrollToBottomButton* scrollToBottomButton() const { return m_scrollButton; }
    [[nodiscard]] Composer* pageComposer() const { return m_pageComposer; }
    [[nodiscard]] TextController* pageInput() const { return m_pageInput; }
    [[nodiscard]] QWidget* speechArea() const { return m_speechArea; }
    [[nodiscard]] QList<QWidget*> presetCards() const;

    [[nodiscard]] bool showsBanner() const { return m_showBanner; }
    [[nodiscard]] bool hasText() const { return m_hasText; }
    [[nodiscard]] bool showsScrollToBottom() const { return m_showScrollToBottom; }
    [[nodiscard]] bool suggestionAreaShown() const;
    [[nodiscard]] bool isDeactivated() const { return m_deactivated; }
    [[nodiscard]] int refreshGeneration() const { return m_refreshGeneration; }
    [[nodiscard]] qint64 lastActivityAtMicros() const { return m_lastActivityAt; }

    // The run of consecutive interrupts around `index` that shows as one group: its first and
    // last index, or none (a lone interrupt, or a run with none waiting).
    [[nodiscard]] static std::optional<std::pair<int, int>>
    pendingApprovalRunAt(const QList<Message>& messages, int index, const QString& id);

    // The speech transcript as bubbles: (text, is the user's).
    [[nodiscard]] static QList<std::pair<QString, bool>> speechLines(const QString& transcript);

    // Out of the tree and back: hiding and showing the page (not the window) call these.
    void deactivate();
    void activate();
    // The application went to or came back from the background.
    void handleAppLifecycle(AppLifecycleState state);
    // Runs the pending tick of the idle refresh chain now; false when none is pending.
    bool fireRefreshTick();
    // Puts the focus into the page's own input bar (general and speech modes).
    void focusInput();
    // Speech mode: the voice conversation changed. The host hands over every change.
    void setSpeech(ChatSpeechView speech);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] bool ownInputBar() const;
    [[nodiscard]] std::optional<QString> hostConversationId() const;
    [[nodiscard]] bool floatingComposerOwnsChips() const;
    [[nodiscard]] QList<QPair<QString, QString>> followUpChips() const;
    [[nodiscard]] std::optional<int> transcriptBottomPadding() const;

    void afterFirstFrame();
    QCoro::Task<void> initializeChat();
    QCoro::Task<void> sendInitialAfterDelay(QString text, QList<Attachment> attachments,
                                            std::optional<ScreenSnapshot> snapshot, bool log);
    QCoro::Task<void> handleSendMessage(QString text, QList<Attachment> attachments,
                                        std::optional<ScreenSnapshot> snapshot = std::nullopt);
    void attachSession();
    void listenToSession();
    void stopListeningToSession();
    void onSessionDraftChanged();
    void startMessageRefreshTimer();
    void scheduleMessageRefresh(int generation);
    QCoro::Task<void> refreshMessages();
    void onScroll();
    QCoro::Task<void> loadOlderMessages();
    void scrollToBottom(bool animated = true);
    void onChatStateChanged();
    void handleArtifactPreOpen(const std::optional<ArtifactPreOpenSignal>& signal);
    void handleArtifactsArrived(const QList<BoundArtifact>& artifacts);
    void handlePickFromLibrary();
    QCoro::Task<void> openDocumentPicker(QString conversationId);
    QCoro::Task<void> openPicked(BoundArtifact artifact, QString conversationId);
    void handlePresetTap(const QString& prompt);

    // The column and its caution banner, shared by both layouts.
    void beginColumn();
    // The page's own input bar as both layouts start it.
    [[nodiscard]] ComposerInputs pageComposerInputs() const;
    void buildPage();
    void buildSpeechPage();
    void refreshView();
    void refreshSpeech();
    void rebuildSuggestionArea();
    [[nodiscard]] QWidget* constrainContent(QWidget* view) const;
    [[nodiscard]] QWidget* buildEmptyState(QWidget* parent) const;
    [[nodiscard]] QWidget* buildErrorState(QWidget* parent) const;
    [[nodiscard]] QWidget* buildSkeletonContent(QWidget* parent) const;
    [[nodiscard]] QWidget* buildSpeechErrorState() const;
    [[nodiscard]] QWidget* buildSpeechMessagesList() const;
    [[nodiscard]] QWidget* buildMessageBubble(QWidget* parent, const Message& message, int index,
                                              int total,
                                              const std::optional<QString>& statusMessage) const;
    void placeScrollButton();

    Options m_options;
    ChatSpeechView m_speech;
    ChatController* m_chat = nullptr;
    ChatConversationDataSource* m_dataSource = nullptr;
    TextController* m_pageInput = nullptr;
    AttachmentStagingController* m_pageStaging = nullptr;

    bool m_showBanner = true;
    bool m_hasText = false;
    bool m_showScrollToBottom = false;
    bool m_awaitingLanding = false;
    bool m_placingOlderPage = false;
    // By the first message of each run of interrupts shown as one group.
    mutable QHash<QString, std::shared_ptr<PendingApprovalGroupState>> m_approvalGroupStates;
    std::optional<QString> m_lastPollingStatus;
    qint64 m_lastActivityAt = 0;
    qint64 m_backgroundedAt = 0;
    std::optional<AppLifecycleState> m_lifecycle;
    int m_refreshGeneration = 0;
    QPointer<QTimer> m_pendingTick;
    std::function<void()> m_tick;
    QPointer<ArtifactPanelController> m_artifactPanel;
    QPointer<FloatingComposerSession> m_composerSession;
    QMetaObject::Connection m_sessionConnection;
    bool m_firstFrameDone = false;
    bool m_deactivated = false;
    bool m_disposed = false;

    QBoxLayout* m_column = nullptr;
    ChatWarningBanner* m_banner = nullptr;
    QWidget* m_chatArea = nullptr;
    ConversationView* m_view = nullptr;
    ScrollToBottomButton* m_scrollButton = nullptr;
    QWidget* m_suggestionHost = nullptr;
    QBoxLayout* m_suggestionBox = nullptr;
    ChatPresetGrid* m_presetGrid = nullptr;
    SuggestionStrip* m_strip = nullptr;
    QString m_suggestionKey;
    QWidget* m_speechArea = nullptr;
    QBoxLayout* m_speechBox = nullptr;
    QString m_speechKey;
    Composer* m_pageComposer = nullptr;
    QVariantAnimation* m_scrollAnimation = nullptr;
    std::optional<int> m_builtPadding;
};
