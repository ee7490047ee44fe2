#pragma once

#include "models/attachment.h"
#include "models/pending_action_snapshot.h"
#include "state/composer_mode.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ArtifactPanelController;
class AttachmentStagingController;
class ComposerCapabilities;
class ComposerSurface;
class FloatingComposerSession;
class HeightReporter;
class LiveChat;
class QAbstractButton;
class RootStateHolders;
class TextController;

// The floating composer of the shell: the composer surface along the bottom of the shell's
// page, following the app-wide floating composer session when the root's holders are given
// (its draft, mode, capabilities and attached chat). A send goes by the session's mode:
// - assistant (no binding declared): into the attached chat, or, with none, to the ask
//   callback, which opens a new conversation;
// - you: the text goes literally to the bound direct-message thread, and a pending AI draft is
//   declined as taken over;
// - you + AI: the text is guidance for a new (or regenerated) AI draft of the thread's reply;
// - AI: a draft (or redraft) without guidance.
// The drafts are asked for through the ReplyDrafts the app hands over (setReplyDrafts).
// The composer never loses what the user wrote: while the attached chat sends or streams a
// send is refused and the field keeps its text, and a send that is refused or fails later puts
// the text and the staged attachments back. The host keeps its bottom edge in place when its
// height changes, and publishes that height through FloatingComposerMetrics.
class FloatingComposerHost final : public QWidget {
    Q_OBJECT
public:
    using AskCallback =
        std::function<void(const QString& text, const QList<Attachment>& attachments)>;

    // How the AI drafts of a direct-message thread's reply are asked for. Each answers the new
    // draft or throws (ColdStartNoSeedError when the thread has nothing to draft from); one that
    // is not given fails as a throw does.
    struct ReplyDrafts {
        // threadId: the contact's phone for WhatsApp, else the conversation id; platform:
        // "WHATSAPP", "INSTAGRAM" or "FACEBOOK".
        std::function<QCoro::Task<PendingActionSnapshot>(QString threadId, QString platform,
                                                         QString platformAccountId,
                                                         std::optional<QString> guidance)>
            draftForThread;
        std::function<QCoro::Task<PendingActionSnapshot>(QString pendingActionId,
                                                         std::optional<QString> guidance)>
            regenerateDraft;
    };

    explicit FloatingComposerHost(AskCallback onAsk, RootStateHolders* holders = nullptr,
                                  QWidget* parent = nullptr);
    ~FloatingComposerHost() override;

    void setReplyDrafts(ReplyDrafts drafts);

    // As the send button: a blank text without an uploaded attachment sends nothing.
    void submit(const QString& text, const QList<Attachment>& attachments = {});
    // The path of the route shown (without the query). A change of it forgets what the
    // previous page declared (capabilities, pending action), after the current event.
    void setRoutePath(const QString& path);
    // False on the routes whose composer policy is "never" (sign-in, settings, developer pages):
    // there the host shows nothing and takes no room.
    [[nodiscard]] bool isShownOnRoute() const { return !m_hiddenOnRoute; }
    // The mode picked on the toggle: switches, and in AI mode on a thread without a pending
    // draft asks for one at once.
    void changeMode(ComposerMode mode);
    [[nodiscard]] bool isAiDraftInFlight() const { return m_aiDraftInFlight; }
    // A suggestion chip: without an attached chat the ask callback gets the prompt; otherwise
    // the prompt goes to the attached chat with the panel's artifact, and the draft and the
    // field are emptied.
    void acceptSuggestion(const QString& prompt);

    // The current build's text field and action button (the composer is rebuilt on changes).
    [[nodiscard]] QWidget* field() const;
    [[nodiscard]] QAbstractButton* sendButton() const;
    [[nodiscard]] ComposerSurface* surface() const { return m_surface; }
    [[nodiscard]] TextController* textController() const { return m_text; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    void rebuild();
    // What a build depends on besides the draft and the chat's flags.
    [[nodiscard]] QString buildKey() const;
    void followChat();
    void keepBottomEdge();
    // The declared capabilities with paPending following the session's pending action.
    [[nodiscard]] std::shared_ptr<const ComposerCapabilities> effectiveCapabilities() const;
    void dispatchComposerCall(const QList<Attachment>& attachments,
                              const std::optional<QString>& text);
    // Empties the field and the session's draft; the focus stays where it is.
    void clearInputAfterSuccess();
    // Puts a text and attachments that did not go out back into the composer, in front of
    // anything typed since.
    void restoreInput(const QString& text, const QList<Attachment>& attachments);
    [[nodiscard]] std::optional<QString> activeArtifactContext() const;
    QCoro::Task<void> sendToAttachedChat(QString text, QList<Attachment> attachments);
    QCoro::Task<void> sendLiterally(QString text, QList<Attachment> attachments);
    QCoro::Task<void> draftReply(QString threadId, QString platform, QString accountId,
                                 std::optional<QString> guidance, QList<Attachment> attachments);
    QCoro::Task<void> draftAutonomously(ComposerMode previous);

    AskCallback m_onAsk;
    ReplyDrafts m_drafts;
    TextController* m_text;
    QPointer<FloatingComposerSession> m_session;
    QPointer<ArtifactPanelController> m_panel;
    QPointer<AttachmentStagingController> m_staging;
    // The session's attached chat, followed live.
    QPointer<LiveChat> m_chat;
    ComposerSurface* m_surface = nullptr;
    HeightReporter* m_reporter = nullptr;
    bool m_rebuildQueued = false;
    bool m_aiDraftInFlight = false;
    std::optional<QString> m_lastRoutePath;
    bool m_hiddenOnRoute = false;
    QString m_builtKey;
};
