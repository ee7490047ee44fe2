#pragma once

#include "models/attachment.h"
#include "state/composer_mode.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ArtifactPanelController;
class AttachmentStagingController;
class ChatService;
class ComposerSurface;
class FloatingComposerSession;
class HeightReporter;
class QAbstractButton;
class RootStateHolders;
class TextController;

// The floating composer of the shell: the composer surface along the bottom of the shell's
// page, following the app-wide floating composer session when the root's holders are given
// (its draft, mode, capabilities and attached chat). Sending hands the text and the staged
// attachments to the ask callback and empties the field. The host keeps its bottom edge in
// place when its height changes, and publishes that height through FloatingComposerMetrics.
class FloatingComposerHost final : public QWidget {
    Q_OBJECT
public:
    using AskCallback =
        std::function<void(const QString& text, const QList<Attachment>& attachments)>;

    explicit FloatingComposerHost(AskCallback onAsk, RootStateHolders* holders = nullptr,
                                  QWidget* parent = nullptr);
    ~FloatingComposerHost() override;

    // As the send button: an empty or blank text sends nothing.
    void submit(const QString& text, const QList<Attachment>& attachments = {});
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
    void changeMode(ComposerMode mode);
    void keepBottomEdge();

    AskCallback m_onAsk;
    TextController* m_text;
    QPointer<FloatingComposerSession> m_session;
    QPointer<ArtifactPanelController> m_panel;
    QPointer<AttachmentStagingController> m_staging;
    QPointer<ChatService> m_chat;
    ComposerSurface* m_surface = nullptr;
    HeightReporter* m_reporter = nullptr;
    bool m_rebuildQueued = false;
    QString m_builtKey;
};
