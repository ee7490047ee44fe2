#include "widgets/composer/floating_composer_host.h"

#include "services/net/translate_error.h"
#include "services/rest/messaging/cold_start_no_seed_error.h"
#include "services/rest/pending_actions/pending_actions_for_thread_service.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/attachment_staging_controller.h"
#include "state/chat/chat_controller.h"
#include "state/composer_capabilities.h"
#include "state/floating_composer_metrics.h"
#include "state/floating_composer_policy.h"
#include "state/floating_composer_session.h"
#include "state/frame_build_scope.h"
#include "state/literal_dispatcher.h"
#include "state/root_state_holders.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "utils/log_categories.h"
#include "utils/settled.h"
#include "utils/text_controller.h"
#include "widgets/chat/chat_input_bar.h"
#include "widgets/chat/chat_send_button.h"
#include "widgets/chat/composer_text_edit.h"
#include "widgets/composer/composer.h"
#include "widgets/composer/composer_surface.h"
#include "widgets/composer/height_reporter.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEvent>
#include <QStringList>
#include <QTimer>

#include <algorithm>

namespace {

// An attachment goes out only once its upload succeeded and it has an address.
bool isUploaded(const Attachment& attachment)
{
    return attachment.uploadStatus() == UploadStatus::Success && attachment.url() &&
           !attachment.url()->isEmpty();
}

bool anyUploaded(const QList<Attachment>& attachments)
{
    return std::any_of(attachments.begin(), attachments.end(), isUploaded);
}

// The contact's phone for WhatsApp, else the conversation id; none when empty.
std::optional<QString> threadIdFor(const LiteralSendBinding& binding)
{
    QString id = binding.target.value(QStringLiteral("contactPhone"));
    if (id.isEmpty()) {
        id = binding.target.value(QStringLiteral("conversationId"));
    }
    if (id.isEmpty()) {
        return std::nullopt;
    }
    return id;
}

QString platformForBindingKind(const QString& kind)
{
    if (kind == QLatin1String("ig_dm")) {
        return QStringLiteral("INSTAGRAM");
    }
    if (kind == QLatin1String("fb_dm")) {
        return QStringLiteral("FACEBOOK");
    }
    return QStringLiteral("WHATSAPP");
}

QString platformAccountIdForBinding(const LiteralSendBinding& binding)
{
    if (binding.kind == QLatin1String("fb_dm")) {
        return binding.target.value(QStringLiteral("pageId"));
    }
    if (binding.kind == QLatin1String("ig_dm")) {
        return binding.target.value(QStringLiteral("igAccountId"));
    }
    return {};
}

QCoro::Task<void> declineTakenOver(QPointer<PendingActionsForThreadService> service, QString id)
{
    if (!service) {
        co_return;
    }
    try {
        co_await service->decline(id, QStringLiteral("user-sent-own-message"));
    } catch (const std::exception& error) {
        qCDebug(lcUi).noquote() << "[FloatingComposerHost] decline after take-over failed:"
                                << error.what();
    }
}

QCoro::Task<void> sendToChat(QPointer<LiveChat> chat, QString prompt, ChatTurnOptions options)
{
    if (chat) {
        co_await chat->sendMessage(std::move(prompt), std::move(options));
    }
}

} // namespace

FloatingComposerHost::FloatingComposerHost(AskCallback onAsk, RootStateHolders* holders,
                                           QWidget* parent)
    : QWidget(parent)
    , m_onAsk(std::move(onAsk))
    , m_text(new TextController({}, this))
{
    setObjectName(QStringLiteral("FloatingComposerHost"));
    if (holders) {
        m_session = &holders->floatingComposer();
        m_panel = &holders->artifactPanel();
        m_staging = &holders->attachmentStaging();
    }
    if (m_session) {
        m_text->setText(m_session->draft());
        connect(m_session, &FloatingComposerSession::changed, this, [this] {
            if (m_session->draft() != m_text->text()) {
                m_text->setText(m_session->draft());
            }
            followChat();
            // A draft change alone keeps the build (and the field's focus and caret).
            const QString key = buildKey();
            if (key != m_builtKey) {
                rebuild();
            }
        });
        connect(m_session, &FloatingComposerSession::focusRequested, this, [this] {
            if (m_surface) {
                m_surface->composer()->focusField();
            }
        });
        connect(m_text, &TextController::textChanged, m_session,
                [this](const QString& text) { m_session->setDraft(text); });
        followChat();
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_surface = new ComposerSurface({});
    m_reporter = new HeightReporter(
        [this](double height) {
            FloatingComposerMetrics::instance().setHeight(height);
            keepBottomEdge();
        },
        m_surface);
    column->addWidget(m_reporter);
    rebuild();
}

FloatingComposerHost::~FloatingComposerHost()
{
    // Stop listening before the text controller (a child) goes.
    if (m_session) {
        disconnect(m_session, nullptr, this, nullptr);
    }
    if (m_chat) {
        disconnect(m_chat, nullptr, this, nullptr);
    }
    disconnect(m_text, nullptr, nullptr, nullptr);
}

void FloatingComposerHost::setReplyDrafts(ReplyDrafts drafts)
{
    m_drafts = std::move(drafts);
}

void FloatingComposerHost::followChat()
{
    LiveChat* chat = m_session ? m_session->attachedChat() : nullptr;
    if (chat == m_chat) {
        return;
    }
    if (m_chat) {
        disconnect(m_chat, nullptr, this, nullptr);
    }
    m_chat = chat;
    if (m_chat) {
        connect(m_chat, &LiveChat::changed, this, [this] {
            // The flags only; a queued rebuild coalesces a burst of stream notifications.
            if (!m_rebuildQueued) {
                m_rebuildQueued = true;
                QTimer::singleShot(0, this, [this] {
                    m_rebuildQueued = false;
                    rebuild();
                });
            }
        });
    }
}

QString FloatingComposerHost::buildKey() const
{
    if (!m_session) {
        return {};
    }
    const auto ptr = [](const void* p) { return QString::number(quintptr(p), 16); };
    return QStringList{ptr(m_session->attachedChat()),
                       m_session->attachedConversationId().value_or(QStringLiteral("-")),
                       ptr(m_session->libraryPicker().get()),
                       QString::number(int(m_session->mode())),
                       ptr(m_session->capabilities().get()),
                       m_session->activePaId().value_or(QStringLiteral("-"))}
        .join(QLatin1Char('|'));
}

void FloatingComposerHost::rebuild()
{
    // Pages that change the session from inside this build are heard of once, afterwards.
    const FrameBuildScope frame;
    m_builtKey = buildKey();
    ComposerSurface::Inputs in;
    ComposerInputs& c = in.composer;
    c.textController = m_text;
    c.staging = m_staging;
    c.onSend = [this](const QString& text, const QList<Attachment>& attachments) {
        submit(text, attachments);
    };
    c.showDisclaimer = true;
    c.artifactPanel = m_panel;
    c.onModeChange = [this](ComposerMode mode) { changeMode(mode); };
    if (m_session) {
        c.conversationId = m_session->attachedConversationId();
        if (const auto& picker = m_session->libraryPicker()) {
            c.onPickFromLibrary = [picker] { (*picker)(); };
        }
        c.mode = m_session->mode();
        c.capabilities = effectiveCapabilities();
        const bool bound = m_session->capabilities()->isBound();
        c.aiStatus = c.mode == ComposerMode::aiRegen && bound && !m_session->activePaId()
                         ? AiStatusRowState::drafting
                         : AiStatusRowState::idle;
    }
    in.chat = m_chat;
    in.onSuggestion = [this](const QString& prompt) { acceptSuggestion(prompt); };
    m_surface->setInputs(std::move(in));
    updateGeometry();
}

std::shared_ptr<const ComposerCapabilities> FloatingComposerHost::effectiveCapabilities() const
{
    const std::shared_ptr<const ComposerCapabilities>& declared = m_session->capabilities();
    const bool paPending = m_session->activePaId().has_value();
    if (paPending == declared->paPending()) {
        return declared;
    }
    return ComposerCapabilities::make({.literalBinding = declared->literalBinding(),
                                       .paPending = paPending,
                                       .youModeHint = declared->youModeHint(),
                                       .youDisclaimer = declared->youDisclaimer(),
                                       .defaultMode = declared->defaultMode()});
}

void FloatingComposerHost::setRoutePath(const QString& path)
{
    if (m_lastRoutePath && *m_lastRoutePath != path) {
        // After the build that noticed the change; a page that needs its capabilities
        // declares them again.
        QTimer::singleShot(0, this, [this] {
            if (m_session) {
                m_session->resetCapabilities();
            }
        });
    }
    m_lastRoutePath = path;
    const bool hidden = policyForRoute(path) == FloatingComposerPolicy::never;
    if (hidden != m_hiddenOnRoute) {
        m_hiddenOnRoute = hidden;
        m_reporter->setVisible(!hidden);
        updateGeometry();
    }
}

void FloatingComposerHost::changeMode(ComposerMode mode)
{
    if (!m_session) {
        return;
    }
    const ComposerMode previous = m_session->mode();
    if (const auto error = m_session->setMode(mode)) {
        qCWarning(lcUi).noquote() << "[FloatingComposerHost]" << *error;
        return;
    }
    if (mode == ComposerMode::aiRegen && m_session->capabilities()->isBound() &&
        !m_session->activePaId() && !m_aiDraftInFlight) {
        AsyncErrors::detach(draftAutonomously(previous));
    }
}

QCoro::Task<void> FloatingComposerHost::draftAutonomously(ComposerMode previous)
{
    QPointer<FloatingComposerHost> self(this);
    const LiteralSendBinding binding = *m_session->capabilities()->literalBinding();
    const std::optional<QString> threadId = threadIdFor(binding);
    if (!threadId) {
        showError(this, QStringLiteral("Cannot reach this conversation."));
        if (m_session) {
            m_session->setMode(previous);
        }
        co_return;
    }
    m_aiDraftInFlight = true;
    rebuild();
    try {
        const QString platform = platformForBindingKind(binding.kind);
        const QString account = platformAccountIdForBinding(binding);
        const PendingActionSnapshot draft =
            co_await m_drafts.draftForThread(*threadId, platform, account, std::nullopt);
        if (!self) {
            co_return;
        }
        if (m_session && m_session->pendingActionsService()) {
            m_session->pendingActionsService()->upsertSnapshot(draft);
        }
    } catch (const ColdStartNoSeedError&) {
        if (!self) {
            co_return;
        }
        showError(this,
                  QStringLiteral("No conversation to draft from yet — type your first reply."));
        if (m_session) {
            m_session->setMode(previous);
        }
    } catch (const std::exception& error) {
        if (!self) {
            co_return;
        }
        showError(this, QStringLiteral("Could not draft the reply"),
                  QStringLiteral("Please try again in a moment."));
        qCDebug(lcUi).noquote() << "[FloatingComposerHost] autonomous AI draft failed:"
                                << error.what();
        if (m_session) {
            m_session->setMode(previous);
        }
    }
    if (self) {
        m_aiDraftInFlight = false;
        rebuild();
    }
}

void FloatingComposerHost::submit(const QString& text, const QList<Attachment>& attachments)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() && !anyUploaded(attachments)) {
        return;
    }
    if (!m_session) {
        // No session: the assistant, in a new conversation.
        m_text->clear();
        if (m_onAsk) {
            // A copy: the callback may replace this host (and its callback) while it runs.
            const AskCallback onAsk = m_onAsk;
            onAsk(trimmed, attachments);
        }
        return;
    }
    switch (m_session->mode()) {
    case ComposerMode::aiRegen:
        dispatchComposerCall(attachments, std::nullopt);
        return;
    case ComposerMode::youPlusAiRefine:
        dispatchComposerCall(attachments, trimmed);
        return;
    case ComposerMode::you:
        break;
    }
    if (!m_session->capabilities()->isBound()) {
        showError(this, QStringLiteral("Cannot send — You mode lost its target."));
        return;
    }
    AsyncErrors::detach(sendLiterally(trimmed, attachments));
    if (m_session->activePaId() && m_session->pendingActionsService()) {
        AsyncErrors::detach(
            declineTakenOver(m_session->pendingActionsService(), *m_session->activePaId()));
    }
    // At once: the text is back in the field should the send fail.
    clearInputAfterSuccess();
}

QCoro::Task<void> FloatingComposerHost::sendLiterally(QString text, QList<Attachment> attachments)
{
    QPointer<FloatingComposerHost> self(this);
    const LiteralSendBinding binding = *m_session->capabilities()->literalBinding();
    auto sending = settle([&] { return LiteralDispatcher::send(binding, text, attachments); });
    const std::exception_ptr error = (co_await std::move(sending)).failure;
    if (!error || !self) {
        co_return;
    }
    showError(this, QStringLiteral("Failed to send"), friendlyErrorMessage(error));
    restoreInput(text, attachments);
}

void FloatingComposerHost::dispatchComposerCall(const QList<Attachment>& attachments,
                                                const std::optional<QString>& text)
{
    const std::shared_ptr<const ComposerCapabilities> caps = m_session->capabilities();
    if (!caps->isBound()) {
        const QString given = text.value_or(QString());
        if (given.trimmed().isEmpty() && !anyUploaded(attachments)) {
            return;
        }
        if (!m_chat) {
            clearInputAfterSuccess();
            if (m_onAsk) {
                const AskCallback onAsk = m_onAsk;
                onAsk(given, attachments);
            }
            return;
        }
        // The chat takes one turn at a time: while it sends or streams the field keeps the
        // text rather than handing it to a chat that would refuse it.
        if (m_chat->isSending() || m_chat->isStreaming()) {
            return;
        }
        AsyncErrors::detach(sendToAttachedChat(given, attachments));
        clearInputAfterSuccess();
        return;
    }
    const LiteralSendBinding& binding = *caps->literalBinding();
    const std::optional<QString> threadId = threadIdFor(binding);
    if (!threadId) {
        showError(this, QStringLiteral("Cannot reach this conversation."));
        return;
    }
    AsyncErrors::detach(draftReply(*threadId, platformForBindingKind(binding.kind),
                                   platformAccountIdForBinding(binding), text, attachments));
}

QCoro::Task<void> FloatingComposerHost::sendToAttachedChat(QString text,
                                                           QList<Attachment> attachments)
{
    QPointer<FloatingComposerHost> self(this);
    QPointer<LiveChat> chat = m_chat;
    ChatTurnOptions options;
    options.attachments = attachments;
    options.activeArtifactId = activeArtifactContext();
    const bool started = co_await chat->sendMessage(text, std::move(options));
    if (!started && self) {
        restoreInput(text, attachments);
    }
}

QCoro::Task<void> FloatingComposerHost::draftReply(QString threadId, QString platform,
                                                   QString accountId,
                                                   std::optional<QString> guidance,
                                                   QList<Attachment> attachments)
{
    QPointer<FloatingComposerHost> self(this);
    QPointer<PendingActionsForThreadService> service = m_session->pendingActionsService();
    const std::optional<QString> activePa = m_session->activePaId();
    try {
        std::optional<PendingActionSnapshot> draft;
        if (activePa) {
            draft = co_await m_drafts.regenerateDraft(*activePa, guidance);
        } else {
            draft = co_await m_drafts.draftForThread(threadId, platform, accountId, guidance);
        }
        if (!self) {
            co_return;
        }
        if (service) {
            service->upsertSnapshot(*draft);
        }
        clearInputAfterSuccess();
    } catch (const ColdStartNoSeedError&) {
        if (self) {
            showError(this, QStringLiteral("No conversation to draft from"),
                      QStringLiteral("Type your reply directly."));
            restoreInput({}, attachments);
        }
    } catch (const std::exception& error) {
        if (self) {
            showError(this, QStringLiteral("Could not draft the reply"),
                      QStringLiteral("Please try again in a moment."));
            qCDebug(lcUi).noquote()
                << "[FloatingComposerHost] composer dispatch failed:" << error.what();
            restoreInput({}, attachments);
        }
    }
}

void FloatingComposerHost::clearInputAfterSuccess()
{
    m_text->clear();
    if (m_session) {
        m_session->clearDraft();
    }
    // The field keeps the keyboard focus, so the next message can be typed at once: there is
    // no on-screen keyboard to put away, and a field left without focus hands it to whatever
    // control the window picks (the attach button beside it).
}

void FloatingComposerHost::restoreInput(const QString& text, const QList<Attachment>& attachments)
{
    const QString typed = m_text->text();
    if (!text.isEmpty() && !typed.startsWith(text)) {
        m_text->setText(typed.trimmed().isEmpty() ? text : text + QLatin1Char('\n') + typed);
    }
    if (!m_staging) {
        return;
    }
    const QList<Attachment> staged = m_staging->attachments();
    for (const Attachment& attachment : attachments) {
        const bool present =
            std::any_of(staged.begin(), staged.end(),
                        [&attachment](const Attachment& a) { return a.id() == attachment.id(); });
        if (!present) {
            m_staging->add(attachment);
        }
    }
}

std::optional<QString> FloatingComposerHost::activeArtifactContext() const
{
    // Only an artifact opened from the attached conversation goes along (none equals none).
    if (!m_panel || !m_panel->openArtifact() || !m_session ||
        m_panel->activeConversationId() != m_session->attachedConversationId()) {
        return std::nullopt;
    }
    return m_panel->openArtifact();
}

void FloatingComposerHost::acceptSuggestion(const QString& prompt)
{
    if (!m_chat) {
        if (m_onAsk) {
            const AskCallback onAsk = m_onAsk;
            onAsk(prompt, {});
        }
        return;
    }
    ChatTurnOptions options;
    options.activeArtifactId = activeArtifactContext();
    AsyncErrors::detach(sendToChat(m_chat, prompt, std::move(options)));
    if (m_session) {
        m_session->clearDraft();
    }
    m_text->clear();
}

QWidget* FloatingComposerHost::field() const
{
    ChatInputBar* bar = m_surface ? m_surface->composer()->inputBar() : nullptr;
    return bar ? static_cast<QWidget*>(bar->field()) : nullptr;
}

QAbstractButton* FloatingComposerHost::sendButton() const
{
    ChatInputBar* bar = m_surface ? m_surface->composer()->inputBar() : nullptr;
    return bar ? bar->actionButton() : nullptr;
}

QSize FloatingComposerHost::sizeHint() const
{
    if (m_hiddenOnRoute) {
        return {0, 0};
    }
    return m_reporter ? m_reporter->sizeHint() : QWidget::sizeHint();
}

bool FloatingComposerHost::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest) {
        keepBottomEdge();
    }
    return QWidget::event(event);
}

void FloatingComposerHost::keepBottomEdge()
{
    // The shell places the host once by its size hint; later changes of the height (chips, the
    // suggestion strip, a growing field) keep the bottom edge where it is.
    QWidget* parent = parentWidget();
    if (!parent || !isVisible()) {
        return;
    }
    const int h = std::min(sizeHint().height(), parent->height());
    if (h == height()) {
        return;
    }
    const int bottom = geometry().bottom();
    setGeometry(x(), bottom - h + 1, width(), h);
}
