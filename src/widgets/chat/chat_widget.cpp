#include "widgets/chat/chat_widget.h"

#include "config/brand_config.h"
#include "services/artifacts/document_format_detector.h"
#include "services/streams/speech_service.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/artifact_panel/editable_artifact.h"
#include "state/attachment_staging_controller.h"
#include "state/chat/chat_controller.h"
#include "state/chat/chat_conversation_data_source.h"
#include "state/floating_composer_metrics.h"
#include "state/floating_composer_session.h"
#include "state/pending_approval_group_state.h"
#include "state/root_state_holders.h"
#include "state/suggestion_chip.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/themed_scroll_bar.h"
#include "utils/async_errors.h"
#include "utils/log_categories.h"
#include "utils/clock.h"
#include "utils/text_controller.h"
#include "widgets/bound_artifact_actions.h"
#include "widgets/chat/chat_message_bubble_builder.h"
#include "widgets/chat/document_picker_sheet.h"
#include "widgets/chat/payload_kind_registry.h"
#include "widgets/chat/pending_approval_group.h"
#include "widgets/chat/scroll_to_bottom_button.h"
#include "widgets/chat/transcript_view.h"
#include "widgets/chat_preset_grid.h"
#include "widgets/chat_warning_banner.h"
#include "widgets/common/context_utils.h"
#include "widgets/composer/composer.h"
#include "widgets/conversations/conversation_view.h"
#include "widgets/suggestion_strip.h"

#include <QBoxLayout>
#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QGuiApplication>
#include <QHideEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScopeGuard>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kSuggestionGap = 8;
constexpr int kScrollButtonInset = 16;
constexpr int kScrollAnimationMs = 300;
constexpr int kMaxFallbackChips = 3;

qint64 millenniumMicros()
{
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0)).toMSecsSinceEpoch() * 1000;
}

bool countsAsUploaded(const Attachment& attachment)
{
    return attachment.uploadStatus() == UploadStatus::Success && attachment.url().has_value();
}

QWidget* centredTo(QWidget* view, int maxWidth)
{
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    view->setMaximumWidth(maxWidth);
    row->addWidget(view, 1000);
    row->addStretch(1);
    return host;
}

QColor secondaryText(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}
QColor primaryText(const QWidget* w)
{
    return AppTheme::txtPrimary(w);
}

// Empties `box`: its widgets hide now and are deleted once the running event is done.
void clearLater(QBoxLayout* box)
{
    while (QLayoutItem* item = box->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->deleteLater();
            w->hide();
        }
        delete item;
    }
}

} // namespace

ChatWidget::ChatWidget(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_speech(m_options.speech)
    , m_chat(m_options.controller.release())
    , m_lastActivityAt(millenniumMicros())
{
    setObjectName(u"ChatWidget"_s);
    setAccessibleName(u"Chat"_s);
    registerDefaultPayloadKinds();
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                switch (state) {
                case Qt::ApplicationActive:
                    handleAppLifecycle(AppLifecycleState::resumed);
                    break;
                case Qt::ApplicationInactive:
                    handleAppLifecycle(AppLifecycleState::inactive);
                    break;
                case Qt::ApplicationHidden:
                    handleAppLifecycle(AppLifecycleState::hidden);
                    break;
                case Qt::ApplicationSuspended:
                    handleAppLifecycle(AppLifecycleState::paused);
                    break;
                }
            });
    m_backgroundedAt = Clock::nowMicros();

    if (!m_chat) {
        // Every host hands its page a chat; one of its own keeps the page working regardless.
        qCWarning(lcChat).noquote()
            << "[ChatWidget] built without a chat controller; using a plain one";
        m_chat = new ChatController();
    }
    m_chat->setParent(this);
    m_dataSource = new ChatConversationDataSource(m_chat, this);
    m_pageInput = new TextController({}, this);
    m_pageStaging = new AttachmentStagingController(this);

    connect(m_chat, &ChatController::changed, this, &ChatWidget::onChatStateChanged);
    connect(m_chat, &ChatController::artifactsArrived, this, &ChatWidget::handleArtifactsArrived);
    connect(m_chat, &ChatController::artifactPreOpenChanged, this,
            &ChatWidget::handleArtifactPreOpen);
    if (ownInputBar()) {
        connect(m_pageInput, &TextController::textChanged, this, [this](const QString& text) {
            const bool hasText = !text.trimmed().isEmpty();
            if (hasText != m_hasText) {
                m_hasText = hasText;
                refreshView();
            }
        });
    }

    if (m_options.chatContext == ChatContext::speech) {
        buildSpeechPage();
    } else {
        buildPage();
    }
    AsyncErrors::detach(initializeChat());
    QTimer::singleShot(0, this, [this] { afterFirstFrame(); });
}

ChatWidget::~ChatWidget()
{
    // A page destroyed while still in the tree lets go of the composer first: the session
    // must never send into a chat that is gone.
    if (!m_deactivated) {
        deactivate();
    }
    m_disposed = true;
    ++m_refreshGeneration;
    stopListeningToSession();
    disconnect(m_chat, nullptr, this, nullptr);
    m_dataSource->dispose();
    // Ends every request of the chat; what they resume finds the page disposed.
    m_chat->dispose();
}

bool ChatWidget::ownInputBar() const
{
    return m_options.chatContext != ChatContext::conversation;
}

std::optional<QString> ChatWidget::hostConversationId() const
{
    if (const auto& id = m_chat->conversationId(); id && !id->isEmpty()) {
        return id;
    }
    return m_options.conversationId;
}

QList<QWidget*> ChatWidget::presetCards() const
{
    return m_presetGrid ? m_presetGrid->cards() : QList<QWidget*>{};
}

// --- creation and the first frame ---------------------------------------------------------

void ChatWidget::afterFirstFrame()
{
    m_firstFrameDone = true;
    if (!m_artifactPanel) {
        m_artifactPanel = m_options.panel     ? m_options.panel
                          : m_options.holders ? &m_options.holders->artifactPanel()
                                              : nullptr;
    }
    if (m_artifactPanel) {
        m_artifactPanel->setActiveConversation(m_options.conversationId);
    }
    if (m_options.chatContext == ChatContext::conversation) {
        m_composerSession = m_options.composerSession ? m_options.composerSession
                            : m_options.holders       ? &m_options.holders->floatingComposer()
                                                      : nullptr;
        attachSession();
        listenToSession();
    }
    // The seed waits for the session, so that it lands in the composer this page attached.
    if (!m_options.conversationId && m_options.seedText && !m_options.seedText->isEmpty()) {
        if (m_composerSession) {
            m_composerSession->setDraft(*m_options.seedText);
        } else if (ownInputBar()) {
            m_pageInput->setText(*m_options.seedText);
        }
    }
    if (m_pageComposer && m_options.autofocus && isVisible()) {
        m_pageComposer->focusField();
    }
    refreshView();
}

QCoro::Task<void> ChatWidget::initializeChat()
{
    if (m_options.chatContext == ChatContext::speech) {
        co_return;
    }
    QPointer<ChatWidget> self(this);
    const QList<Attachment> attachments =
        m_options.initialAttachments.value_or(QList<Attachment>{});
    const bool uploaded = std::any_of(attachments.begin(), attachments.end(), countsAsUploaded);
    const QString query = m_options.initialQuery.value_or(QString());
    if (!m_options.conversationId) {
        m_chat->initializeNewChat();
        if (m_options.seedSnapshot) {
            m_chat->seedScreenSnapshot(m_options.seedSnapshot);
        }
        if (m_options.seedText && !m_options.seedText->isEmpty()) {
            m_hasText = true;
        }
        if (!query.isEmpty() || uploaded) {
            co_await sendInitialAfterDelay(query, attachments, m_options.seedSnapshot, true);
        }
        co_return;
    }
    const QString id = *m_options.conversationId;
    // The first page lays out from the top; until it has landed on its newest message the
    // scroll position says nothing about what the reader wants.
    m_awaitingLanding = true;
    co_await m_chat->initializeConversation(id);
    if (!self || m_disposed) {
        co_return;
    }
    m_lastActivityAt = Clock::nowMicros();
    startMessageRefreshTimer();
    if (!m_chat->messages().isEmpty()) {
        scrollToBottom(false);
    } else {
        m_awaitingLanding = false;
    }
    if (m_artifactPanel || m_options.panel || m_options.holders) {
        ArtifactPanelController* panel = m_artifactPanel   ? m_artifactPanel.data()
                                         : m_options.panel ? m_options.panel
                                                           : &m_options.holders->artifactPanel();
        panel->hydrateBindings(id, m_chat->openArtifacts());
    }
    // Never into a conversation that already has messages.
    if ((!query.isEmpty() || uploaded) && m_chat->messages().isEmpty()) {
        co_await sendInitialAfterDelay(query, attachments, std::nullopt, false);
    }
}

QCoro::Task<void> ChatWidget::sendInitialAfterDelay(QString text, QList<Attachment> attachments,
                                                    std::optional<ScreenSnapshot> snapshot,
                                                    bool log)
{
    QPointer<ChatWidget> self(this);
    QTimer delay;
    delay.setSingleShot(true);
    delay.start(kInitialSendDelayMs);
    co_await qCoro(&delay, &QTimer::timeout);
    if (!self || m_disposed) {
        co_return;
    }
    if (log) {
        const QString what = snapshot
                                 ? snapshot->source() + u'/' +
                                       QString::number(snapshot->modules().size()) + u" modules"_s
                                 : u"NULL"_s;
        qCDebug(lcChat).noquote() << "[SnapshotDebug] ChatWidget: auto-firing initialQuery with "
                                     "screenSnapshot=" +
                                         what;
    }
    co_await handleSendMessage(std::move(text), std::move(attachments), std::move(snapshot));
}

QCoro::Task<void> ChatWidget::handleSendMessage(QString text, QList<Attachment> attachments,
                                                std::optional<ScreenSnapshot> snapshot)
{
    if (m_showBanner) {
        m_showBanner = false;
        refreshView();
    }
    if (m_options.chatContext == ChatContext::speech) {
        co_return;
    }
    QPointer<ChatWidget> self(this);
    ChatTurnOptions turn;
    turn.attachments = std::move(attachments);
    turn.screenSnapshot = std::move(snapshot);
    if (m_artifactPanel && m_artifactPanel->openRecord()) {
        const OpenArtifact& open = *m_artifactPanel->openRecord();
        turn.activeArtifactId = open.backendArtifactId;
        if (open.backendArtifactId && open.buffer) {
            turn.activeArtifactFingerprint = open.buffer->fingerprint();
        }
    }
    const bool started = co_await m_chat->sendMessage(std::move(text), std::move(turn));
    if (started && self && !m_disposed) {
        m_lastActivityAt = Clock::nowMicros();
        scrollToBottom();
    }
}

// --- the floating composer session ---------------------------------------------------------

void ChatWidget::attachSession()
{
    if (!m_composerSession) {
        return;
    }
    FloatingComposerSession::LibraryPicker picker;
    if (m_options.conversationId) {
        picker = std::make_shared<const std::function<void()>>([self = QPointer<ChatWidget>(this)] {
            if (self) {
                self->handlePickFromLibrary();
            }
        });
    }
    m_composerSession->attach(m_chat, m_options.conversationId, std::move(picker));
}

void ChatWidget::listenToSession()
{
    stopListeningToSession();
    if (m_composerSession) {
        m_sessionConnection = connect(m_composerSession, &FloatingComposerSession::changed, this,
                                      &ChatWidget::onSessionDraftChanged);
    }
}

void ChatWidget::stopListeningToSession()
{
    if (m_sessionConnection) {
        disconnect(m_sessionConnection);
        m_sessionConnection = {};
    }
}

void ChatWidget::onSessionDraftChanged()
{
    if (!m_composerSession) {
        return;
    }
    const bool hasDraft = !m_composerSession->draft().trimmed().isEmpty();
    const bool clearBanner = hasDraft && m_showBanner;
    if (hasDraft != m_hasText || clearBanner) {
        m_hasText = hasDraft;
        if (clearBanner) {
            m_showBanner = false;
        }
    }
    // The attached chat decides whether the page or the composer shows the chips.
    refreshView();
}

// --- keeping the conversation fresh ---------------------------------------------------------

void ChatWidget::startMessageRefreshTimer()
{
    if (!m_options.conversationId) {
        return;
    }
    ++m_refreshGeneration;
    scheduleMessageRefresh(m_refreshGeneration);
}

void ChatWidget::scheduleMessageRefresh(int generation)
{
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    m_tick = [this, timer, generation] {
        timer->deleteLater();
        if (m_disposed || generation != m_refreshGeneration) {
            return;
        }
        if (!m_lifecycle || *m_lifecycle == AppLifecycleState::resumed) {
            AsyncErrors::detach(refreshMessages());
        }
        scheduleMessageRefresh(generation);
    };
    connect(timer, &QTimer::timeout, this, [tick = m_tick] { tick(); });
    m_pendingTick = timer;
    timer->start(kRefreshIntervalMs);
}

bool ChatWidget::fireRefreshTick()
{
    if (!m_pendingTick || !m_pendingTick->isActive()) {
        return false;
    }
    m_pendingTick->stop();
    const std::function<void()> tick = m_tick;
    tick();
    return true;
}

QCoro::Task<void> ChatWidget::refreshMessages()
{
    const ChatController& chat = *m_chat;
    if (chat.isStreaming() || chat.isSending() || chat.isLoading() || chat.pollingStatus() ||
        !chat.conversationId()) {
        co_return;
    }
    const qint64 now = Clock::nowMicros();
    if (now - m_lastActivityAt < kRefreshQuietMicros) {
        co_return;
    }
    if (m_view) {
        const QScrollBar* bar = m_view->scrollBar();
        if (bar->maximum() > 0 && bar->value() < bar->maximum() - kBottomSlack) {
            co_return;
        }
    }
    QPointer<ChatWidget> self(this);
    m_lastActivityAt = now;
    const qsizetype before = chat.messages().size();
    co_await m_chat->loadMessages();
    if (self && !m_disposed && m_chat->messages().size() > before) {
        scrollToBottom();
    }
}

void ChatWidget::handleAppLifecycle(AppLifecycleState state)
{
    m_lifecycle = state;
    const qint64 now = Clock::nowMicros();
    switch (state) {
    case AppLifecycleState::resumed:
        // Whole seconds away, counted by truncation.
        if ((now - m_backgroundedAt) / 1000000 > kResumeAwaySeconds) {
            AsyncErrors::detach(refreshMessages());
        }
        m_backgroundedAt = now;
        break;
    case AppLifecycleState::paused:
    case AppLifecycleState::hidden:
        m_backgroundedAt = now;
        break;
    case AppLifecycleState::inactive:
    case AppLifecycleState::detached:
        break;
    }
}

// --- scrolling ------------------------------------------------------------------------------

void ChatWidget::onScroll()
{
    if (!m_view) {
        return;
    }
    const QScrollBar* bar = m_view->scrollBar();
    // Our own glide to the newest message passes the top on its way; only the reader's
    // scrolling asks for the older page.
    const bool gliding =
        m_scrollAnimation && m_scrollAnimation->state() == QAbstractAnimation::Running;
    if (!gliding && !m_awaitingLanding && !m_placingOlderPage &&
        bar->value() < kLoadOlderThreshold && m_chat->hasMoreMessages() &&
        !m_chat->isLoadingOlder()) {
        AsyncErrors::detach(loadOlderMessages());
    }
    const bool show = bar->maximum() > 0 && bar->value() < bar->maximum() - kBottomSlack;
    if (show != m_showScrollToBottom) {
        m_showScrollToBottom = show;
        if (m_scrollButton) {
            m_scrollButton->setShown(show);
        }
    }
}

QCoro::Task<void> ChatWidget::loadOlderMessages()
{
    if (!m_view) {
        co_return;
    }
    QPointer<ChatWidget> self(this);
    // From the request until the reader's place is restored: the scroll moves on the way and
    // must not ask for yet another page.
    m_placingOlderPage = true;
    const auto placed = qScopeGuard([self] {
        if (self) {
            self->m_placingOlderPage = false;
        }
    });
    // The reader's place: the first message whose top is in view, and how far below the top
    // edge it sits. The same message sits there once the older page is in.
    m_view->syncNow();
    const TranscriptView* transcript = m_view->transcript();
    const int value = m_view->scrollBar()->value();
    const QList<Message> before = m_chat->messages();
    QString placeId;
    int placeOffset = 0;
    for (int i = 0; i < transcript->rowCount() && i < before.size(); ++i) {
        if (transcript->rowTop(i) >= value) {
            placeId = before.at(i).id();
            placeOffset = transcript->rowTop(i) - value;
            break;
        }
    }
    const bool loaded = co_await m_chat->loadOlderMessages();
    if (!loaded || !self || m_disposed || !m_view) {
        co_return;
    }
    m_view->syncNow();
    if (placeId.isEmpty()) {
        co_return;
    }
    const QList<Message> after = m_chat->messages();
    const auto found = std::find_if(after.begin(), after.end(),
                                    [&](const Message& m) { return m.id() == placeId; });
    if (found == after.end()) {
        co_return;
    }
    const int index = int(found - after.begin());
    QScrollBar* bar = m_view->scrollBar();
    // Rows built on the way in are measured as they come into view and may move the message
    // a little; a few passes settle it.
    for (int pass = 0; pass < 4 && index < m_view->transcript()->rowCount(); ++pass) {
        const int target = m_view->transcript()->rowTop(index) - placeOffset;
        if (bar->value() == target) {
            break;
        }
        bar->setValue(target);
    }
}

void ChatWidget::scrollToBottom(bool animated)
{
    QTimer::singleShot(0, this, [this, animated] {
        if (!m_view || m_disposed) {
            return;
        }
        QScrollBar* bar = m_view->scrollBar();
        if (!animated) {
            // Opening a conversation lands on its newest message at once.
            if (m_scrollAnimation) {
                m_scrollAnimation->stop();
            }
            m_view->syncNow();
            bar->setValue(bar->maximum());
            m_awaitingLanding = false;
            return;
        }
        if (m_scrollAnimation && m_scrollAnimation->state() == QAbstractAnimation::Running) {
            // Already on its way down: only the way's end moves. Starting over for every token
            // of a reply would scroll back to where the last start began.
            m_scrollAnimation->setEndValue(bar->maximum());
            return;
        }
        if (const TranscriptView* transcript = m_view->transcript();
            transcript && transcript->isPinnedToEnd()) {
            // At the end already: the transcript stays there as its rows grow.
            return;
        }
        if (!m_scrollAnimation) {
            m_scrollAnimation = new QVariantAnimation(this);
            m_scrollAnimation->setDuration(kScrollAnimationMs);
            m_scrollAnimation->setEasingCurve(QEasingCurve::OutCubic);
            connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this,
                    [this](const QVariant& value) {
                        if (m_view) {
                            m_view->scrollBar()->setValue(value.toInt());
                        }
                    });
        }
        m_scrollAnimation->stop();
        m_scrollAnimation->setStartValue(bar->value());
        m_scrollAnimation->setEndValue(bar->maximum());
        m_scrollAnimation->start();
    });
}

void ChatWidget::onChatStateChanged()
{
    const std::optional<QString>& polling = m_chat->pollingStatus();
    if (!m_lastPollingStatus && polling) {
        scrollToBottom();
    }
    m_lastPollingStatus = polling;
    if (m_chat->isStreaming() || m_chat->isSending()) {
        scrollToBottom();
    }
    refreshView();
}

// --- artifacts ------------------------------------------------------------------------------

void ChatWidget::handleArtifactPreOpen(const std::optional<ArtifactPreOpenSignal>& signal)
{
    if (signal && m_artifactPanel) {
        m_artifactPanel->beginLoading(signal->fileName);
    }
}

void ChatWidget::handleArtifactsArrived(const QList<BoundArtifact>& artifacts)
{
    if (artifacts.isEmpty() || !m_artifactPanel) {
        return;
    }
    ArtifactPanelController& panel = *m_artifactPanel;
    const std::optional<QString> id = hostConversationId();
    if (id && !panel.activeConversationId()) {
        panel.setActiveConversation(id);
    }
    const BoundArtifact& first = artifacts.first();
    const std::optional<OpenArtifact>& open = panel.openRecord();
    const bool concernsOpen =
        open && open->backendArtifactId &&
        (*open->backendArtifactId == first.artifactId() ||
         (first.parentArtifactId() && *open->backendArtifactId == *first.parentArtifactId()));
    const auto bump = [&panel, &id] {
        if (id && !id->isEmpty()) {
            panel.bumpConversationArtifactsRefresh(*id);
        }
    };
    if (concernsOpen && open->buffer && open->buffer->isDirty()) {
        ContextUtils::safeShowSnackBar(this,
                                       u"Keld made a new version, but you have changes here "
                                       u"\u2014 check Previous versions when you're ready."_s);
        bump();
        return;
    }
    if (concernsOpen && (!open->formatHint || (*open->formatHint != DocumentFormat::markdown &&
                                               *open->formatHint != DocumentFormat::csv))) {
        ContextUtils::safeShowSnackBar(this, u"Updated by Keld"_s);
    }
    panel.openFromBoundArtifact(first, id);
    bump();
}

// --- the document library -------------------------------------------------------------------

void ChatWidget::handlePickFromLibrary()
{
    if (m_options.conversationId) {
        AsyncErrors::detach(openDocumentPicker(*m_options.conversationId));
    }
}

QCoro::Task<void> ChatWidget::openDocumentPicker(QString conversationId)
{
    QPointer<ChatWidget> self(this);
    std::function<void(const BoundArtifact&)> onPicked =
        [self, conversationId](const BoundArtifact& artifact) {
            if (self && !self->m_disposed) {
                AsyncErrors::detach(self->openPicked(artifact, conversationId));
            }
        };
    co_await DocumentPickerSheet::show(this, std::move(onPicked));
}

QCoro::Task<void> ChatWidget::openPicked(BoundArtifact artifact, QString conversationId)
{
    QPointer<ArtifactPanelController> panel = m_artifactPanel;
    if (!panel) {
        co_return;
    }
    panel->bindToConversation(conversationId, artifact);
    const QString url = artifact.downloadUrl().value_or(QString());
    if (url.isEmpty()) {
        qCDebug(lcChat).noquote()
            << "[ChatWidget] picker selection " + artifact.artifactId() +
                   " has no downloadUrl; user will need to tap the chip to open.";
        co_return;
    }
    panel->beginLoading(artifact.fileName());
    co_await BoundArtifactActions::openAddress(
        panel, url, artifact.fileName(), DocumentFormatDetector::fromUrl(url),
        ArtifactOpenOptions{artifact.artifactId(), conversationId});
}

// --- layout ---------------------------------------------------------------------------------

QWidget* ChatWidget::constrainContent(QWidget* view) const
{
    return m_options.maxContentWidth ? centredTo(view, *m_options.maxContentWidth) : view;
}

void ChatWidget::beginColumn()
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_banner = new ChatWarningBanner(m_showBanner);
    m_column->addWidget(constrainContent(m_banner));
}

ComposerInputs ChatWidget::pageComposerInputs() const
{
    ComposerInputs inputs;
    inputs.textController = m_pageInput;
    inputs.staging = m_pageStaging;
    inputs.defaultHint = m_options.hintText;
    inputs.autofocus = m_options.autofocus;
    inputs.showDisclaimer = true;
    return inputs;
}

void ChatWidget::buildPage()
{
    beginColumn();

    m_chatArea = new QWidget;
    auto* stack = new QVBoxLayout(m_chatArea);
    stack->setContentsMargins(0, 0, 0, 0);
    ConversationViewOptions view;
    view.dataSource = m_dataSource;
    view.bubbleBuilder = [this](QWidget* parent, const ConversationMessage& message, int index,
                                int total, const std::optional<QString>& status) -> QWidget* {
        if (!message.chatMessage) {
            auto* label =
                new StyledTextLabel(message.text, AppTheme::bodyMedium, primaryText, parent);
            label->setWordWrap(true);
            return label;
        }
        return buildMessageBubble(parent, *message.chatMessage, index, total, status);
    };
    view.rowKey = [this](int index) -> QString {
        const QList<Message> messages = m_chat->messages();
        if (index < 0 || index >= messages.size()) {
            return {};
        }
        const auto run = pendingApprovalRunAt(messages, index, messages.at(index).id());
        if (!run) {
            return {};
        }
        QString key = QString::number(run->first) + u'-' + QString::number(run->second);
        for (int i = run->first; i <= run->second; ++i) {
            key += u'|' + messages.at(i).id() +
                   (messages.at(i).isPendingInterrupt() ? u"+"_s : u"-"_s);
        }
        return key;
    };
    view.maxContentWidth = m_options.maxContentWidth.value_or(0);
    view.bottomPadding = transcriptBottomPadding();
    m_builtPadding = view.bottomPadding;
    view.emptyState = [this](QWidget* parent) { return buildEmptyState(parent); };
    view.skeleton = [this](QWidget* parent) { return buildSkeletonContent(parent); };
    view.errorState = [this](QWidget* parent) { return buildErrorState(parent); };
    view.config = ChatBubbleHostConfig{hostConversationId(), {}};
    if (const std::optional<QString> user = m_chat->currentUserId()) {
        view.config.currentUserId = *user;
    }
    view.panel = m_options.panel     ? m_options.panel
                 : m_options.holders ? &m_options.holders->artifactPanel()
                                     : nullptr;
    m_view = new ConversationView(std::move(view), m_chatArea);
    stack->addWidget(m_view);
    connect(m_view, &ConversationView::scrolled, this, &ChatWidget::onScroll);

    m_scrollButton = new ScrollToBottomButton([this] { scrollToBottom(); }, m_chatArea);
    m_scrollButton->setAccessibleName(u"Scroll to the newest message"_s);
    m_chatArea->installEventFilter(this);
    m_column->addWidget(m_chatArea, 1);

    m_suggestionHost = new QWidget;
    m_suggestionBox = new QVBoxLayout(m_suggestionHost);
    m_suggestionBox->setContentsMargins(0, 0, 0, kSuggestionGap);
    m_suggestionBox->setSpacing(0);
    m_column->addWidget(m_suggestionHost);

    if (ownInputBar()) {
        ComposerInputs inputs = pageComposerInputs();
        inputs.artifactPanel = view.panel;
        inputs.onSend = [this](const QString& text, const QList<Attachment>& attachments) {
            m_pageInput->clear();
            AsyncErrors::detach(handleSendMessage(text, attachments));
        };
        inputs.onStartedTyping = [this](const QString&) {
            if (m_showBanner) {
                m_showBanner = false;
                refreshView();
            }
        };
        m_pageComposer = new Composer(std::move(inputs));
        m_column->addWidget(constrainContent(m_pageComposer));
    }

    connect(&FloatingComposerMetrics::instance(), &FloatingComposerMetrics::composerHeightChanged,
            this, [this] { refreshView(); });
    refreshView();
}

void ChatWidget::buildSpeechPage()
{
    beginColumn();
    m_speechArea = new QWidget;
    m_speechBox = new QVBoxLayout(m_speechArea);
    m_speechBox->setContentsMargins(0, 0, 0, 0);
    m_column->addWidget(constrainContent(m_speechArea), 1);
    m_column->addSpacing(10);

    ComposerInputs inputs = pageComposerInputs();
    inputs.conversationId = m_options.conversationId;
    inputs.artifactPanel = m_options.panel     ? m_options.panel
                           : m_options.holders ? &m_options.holders->artifactPanel()
                                               : nullptr;
    inputs.mode = ComposerMode::youPlusAiRefine;
    inputs.onStartedTyping = [this](const QString&) {
        if (m_showBanner) {
            m_showBanner = false;
            refreshSpeech();
        }
    };
    if (m_options.conversationId) {
        inputs.onPickFromLibrary = [this] { openDocumentPicker(*m_options.conversationId); };
    }
    inputs.onSend = [this](const QString& text, const QList<Attachment>&) {
        AsyncErrors::detach(handleSendMessage(text, {}));
        refreshSpeech();
    };
    m_pageComposer = new Composer(std::move(inputs));
    m_column->addWidget(constrainContent(m_pageComposer));
    refreshSpeech();
}

std::optional<int> ChatWidget::transcriptBottomPadding() const
{
    const double height = FloatingComposerMetrics::instance().composerHeight();
    if (!WidgetResponsive::isExpanded(this) && height > 0) {
        return int(std::ceil(height)) + 40;
    }
    return std::nullopt;
}

bool ChatWidget::floatingComposerOwnsChips() const
{
    return m_options.chatContext == ChatContext::conversation && m_composerSession &&
           m_composerSession->attachedChat() == m_chat;
}

QList<QPair<QString, QString>> ChatWidget::followUpChips() const
{
    QList<QPair<QString, QString>> chips;
    const QList<Message>& messages = m_chat->messages();
    if (!messages.isEmpty() && messages.last().role() == u"assistant"_s &&
        !messages.last().suggestedPrompts().isEmpty()) {
        for (const QString& prompt : messages.last().suggestedPrompts()) {
            chips.append({prompt, prompt});
        }
        return chips;
    }
    for (const InteractionPreset& preset : m_options.presets.mid(0, kMaxFallbackChips)) {
        chips.append({preset.label, preset.prompt});
    }
    return chips;
}

bool ChatWidget::suggestionAreaShown() const
{
    const ChatController& chat = *m_chat;
    const QList<Message>& messages = chat.messages();
    return !m_options.presets.isEmpty() && !m_hasText &&
           !(!messages.isEmpty() && messages.last().isPendingInterrupt()) && !chat.isStreaming() &&
           !chat.isSending() && !chat.isLoading() && !floatingComposerOwnsChips();
}

void ChatWidget::rebuildSuggestionArea()
{
    if (!m_suggestionHost) {
        return;
    }
    QString key;
    QList<QPair<QString, QString>> chips;
    const bool empty = m_chat->messages().isEmpty();
    if (suggestionAreaShown()) {
        if (empty) {
            key = u"grid"_s;
        } else {
            chips = followUpChips();
            key = u"chips"_s;
            for (const auto& chip : chips) {
                key += u'\x1f' + chip.first + u'\x1e' + chip.second;
            }
        }
    }
    if (key == m_suggestionKey) {
        return;
    }
    m_suggestionKey = key;
    clearLater(m_suggestionBox);
    m_presetGrid = nullptr;
    m_strip = nullptr;
    m_suggestionHost->setVisible(!key.isEmpty());
    if (key.isEmpty()) {
        return;
    }
    const auto onTap = [this](const QString& prompt) { handlePresetTap(prompt); };
    if (empty) {
        m_presetGrid = new ChatPresetGrid(m_options.presets, onTap);
        m_suggestionBox->addWidget(constrainContent(m_presetGrid));
        return;
    }
    QList<SuggestionChip> list;
    for (const auto& chip : chips) {
        list.append(SuggestionChip{chip.first, chip.second});
    }
    m_strip = new SuggestionStrip(std::move(list), onTap, true);
    m_suggestionBox->addWidget(constrainContent(m_strip));
}

void ChatWidget::handlePresetTap(const QString& prompt)
{
    if (!ownInputBar()) {
        if (m_composerSession) {
            m_composerSession->setDraft(prompt);
        }
        return;
    }
    m_pageInput->setText(prompt);
    if (m_pageComposer) {
        // The field puts the caret at the end of text set from outside.
        m_pageComposer->focusField();
    }
}

void ChatWidget::refreshView()
{
    if (m_options.chatContext == ChatContext::speech) {
        refreshSpeech();
        return;
    }
    if (!m_view) {
        return;
    }
    m_banner->setShown(m_showBanner && m_chat->messages().isEmpty());
    const std::optional<int> padding = transcriptBottomPadding();
    if (padding != m_builtPadding) {
        m_builtPadding = padding;
        m_view->setBottomPadding(padding);
    }
    rebuildSuggestionArea();
    if (m_scrollButton) {
        m_scrollButton->setShown(m_showScrollToBottom);
    }
    placeScrollButton();
}

void ChatWidget::placeScrollButton()
{
    if (!m_scrollButton || !m_chatArea) {
        return;
    }
    const QSize size = m_scrollButton->sizeHint();
    m_scrollButton->setGeometry(m_chatArea->width() - kScrollButtonInset - size.width(),
                                m_chatArea->height() - kScrollButtonInset - size.height(),
                                size.width(), size.height());
    m_scrollButton->raise();
}

// --- states of the transcript ---------------------------------------------------------------

QWidget* ChatWidget::buildEmptyState(QWidget* parent) const
{
    auto* host = new QWidget(parent);
    host->setAccessibleName(u"Empty conversation"_s);
    auto* box = new QVBoxLayout(host);
    box->addStretch(1);
    auto* mark =
        new AssetIconView(BrandConfig::asset(u"monogram.svg"_s), 120,
                          [](const QWidget* w) { return AppTheme::tokens(w).chatEmptyMark; });
    box->addWidget(mark, 0, Qt::AlignCenter);
    box->addStretch(1);
    return host;
}

QWidget* ChatWidget::buildErrorState(QWidget* parent) const
{
    auto* host = new QWidget(parent);
    auto* box = new QVBoxLayout(host);
    box->addStretch(1);
    QString text = m_chat->error().value_or(QString());
    if (text.isEmpty()) {
        text = u"Something went wrong"_s;
    } else if (text == QLatin1String(ChatController::kSessionNotFound)) {
        // A conversation the service no longer has: readers get a sentence, not the signal.
        text = u"This conversation isn't there any more. It may have been deleted."_s;
    }
    auto* label = new StyledTextLabel(text, AppTheme::bodyMedium, secondaryText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setObjectName(u"chat-error-text"_s);
    box->addWidget(label);
    box->addSpacing(16);
    QPointer<ChatController> chat = m_chat;
    auto* retry = new CleanButton(u"Retry"_s, CleanButtonVariant::primary, [chat] {
        if (chat) {
            chat->retry();
        }
    });
    retry->setAccessibleName(u"Retry"_s);
    box->addWidget(retry, 0, Qt::AlignCenter);
    box->addStretch(1);
    return host;
}

QWidget* ChatWidget::buildSkeletonContent(QWidget* parent) const
{
    auto* host = new QWidget(parent);
    host->setAccessibleName(u"Loading conversation"_s);
    auto* box = new QVBoxLayout(host);
    box->setContentsMargins(0, 16, 0, 0);
    box->setSpacing(0);
    // Three bubbles 60 high, 16 apart: the user's (rows 0 and 2) in by 60 on the left and 16 on
    // the right, the assistant's in by 60 on the right.
    QList<SkeletonShape> bubbles;
    for (int row = 0; row < 3; ++row) {
        const bool user = row % 2 == 0;
        bubbles.append(SkeletonShape::bar({user ? 60.0 : 0.0, row * 76.0, user ? -16.0 : -60.0, 60},
                                          SkeletonStyles::chatTranscript.radius));
    }
    box->addWidget(constrainContent(
        new SkeletonBlock(std::move(bubbles), SkeletonStyles::chatTranscript, 3 * 60 + 2 * 16)));
    box->addStretch(1);
    return host;
}

// --- bubbles and grouped approvals ----------------------------------------------------------

std::optional<std::pair<int, int>> ChatWidget::pendingApprovalRunAt(const QList<Message>& messages,
                                                                    int index, const QString& id)
{
    const auto isInterrupt = [&messages](int i) {
        return messages.at(i).messageType() == u"interrupt"_s;
    };
    if (index < 0 || index >= messages.size() || messages.at(index).id() != id ||
        !isInterrupt(index)) {
        return std::nullopt;
    }
    int first = index;
    while (first > 0 && isInterrupt(first - 1)) {
        --first;
    }
    int last = index;
    while (last + 1 < messages.size() && isInterrupt(last + 1)) {
        ++last;
    }
    if (first == last) {
        return std::nullopt;
    }
    for (int i = first; i <= last; ++i) {
        if (messages.at(i).isPendingInterrupt()) {
            return std::make_pair(first, last);
        }
    }
    return std::nullopt;
}

QWidget* ChatWidget::buildMessageBubble(QWidget* parent, const Message& message, int index,
                                        int total,
                                        const std::optional<QString>& statusMessage) const
{
    ChatBubbleHostConfig config{hostConversationId(), {}};
    if (const std::optional<QString> user = m_chat->currentUserId()) {
        config.currentUserId = *user;
    }
    const ChatMessageBubbleBuilder builder(config, ChatCardActions(m_chat), m_artifactPanel.data());
    const QList<Message> messages = m_chat->messages();
    const auto run = pendingApprovalRunAt(messages, index, message.id());
    if (!run) {
        return builder.buildMessageBubble(message, index, total, statusMessage, parent);
    }
    if (run->first != index) {
        // The group at the run's first place shows this one.
        return nullptr;
    }
    // The group is built anew whenever one of its members changes; which member is shown
    // lives on with the run's first message.
    std::shared_ptr<PendingApprovalGroupState>& state =
        m_approvalGroupStates[messages.at(run->first).id()];
    if (!state) {
        state = std::make_shared<PendingApprovalGroupState>();
    }
    return new PendingApprovalGroup(
        messages.mid(run->first, run->second - run->first + 1),
        [builder, index, total](const Message& member, QWidget* memberParent) {
            return builder.buildMessageBubble(member, index, total, std::nullopt, memberParent);
        },
        state, parent);
}

// --- speech mode ----------------------------------------------------------------------------

QList<std::pair<QString, bool>> ChatWidget::speechLines(const QString& transcript)
{
    QList<std::pair<QString, bool>> lines;
    for (const QString& raw : transcript.split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            continue;
        }
        const bool user = line.startsWith(u"User:"_s);
        if (user || line.startsWith(u"AI:"_s)) {
            const QString text = line.mid(line.indexOf(u':') + 1).trimmed();
            if (!text.isEmpty()) {
                lines.append({text, user});
            }
            continue;
        }
        lines.append({line, false});
    }
    return lines;
}

void ChatWidget::refreshSpeech()
{
    if (!m_speechArea) {
        return;
    }
    const ChatSpeechView& speech = m_speech;
    m_banner->setShown(m_showBanner && speech.transcript.isEmpty());
    const bool error = speech.state == SpeechState::error;
    const QString key = error ? u"error"_s : u"t:"_s + speech.transcript;
    if (m_pageComposer) {
        ComposerInputs inputs = m_pageComposer->inputs();
        if (inputs.enabled != !error ||
            inputs.loading != (speech.state == SpeechState::processing)) {
            inputs.enabled = !error;
            inputs.loading = speech.state == SpeechState::processing;
            m_pageComposer->setInputs(std::move(inputs));
        }
    }
    if (key == m_speechKey) {
        return;
    }
    m_speechKey = key;
    clearLater(m_speechBox);
    if (error) {
        m_speechBox->addWidget(buildSpeechErrorState());
    } else if (!speech.transcript.isEmpty()) {
        m_speechBox->addWidget(buildSpeechMessagesList());
    } else {
        m_speechBox->addWidget(buildEmptyState(nullptr));
    }
}

QWidget* ChatWidget::buildSpeechErrorState() const
{
    auto* host = new QWidget;
    host->setObjectName(u"speech-error"_s);
    auto* box = new QVBoxLayout(host);
    box->addStretch(1);
    box->addWidget(new LineIconView(AppIcons::mic, 48, secondaryText), 0, Qt::AlignCenter);
    box->addSpacing(16);
    auto* title =
        new StyledTextLabel(u"Voice service error"_s, AppTheme::headlineSmall, secondaryText);
    title->setAlignment(Qt::AlignCenter);
    box->addWidget(title);
    box->addSpacing(8);
    auto* hint = new StyledTextLabel(u"Please try again or use text input"_s, AppTheme::bodyMedium,
                                     secondaryText);
    hint->setAlignment(Qt::AlignCenter);
    box->addWidget(hint);
    box->addStretch(1);
    return host;
}

QWidget* ChatWidget::buildSpeechMessagesList() const
{
    auto* scroll = new QScrollArea;
    ThemedScrollBar::install(scroll);
    scroll->setObjectName(u"speech-transcript"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget;
    auto* box = new QVBoxLayout(content);
    box->setContentsMargins(0, 16, 0, 0);
    box->setSpacing(16);
    for (const auto& [text, user] : speechLines(m_speech.transcript)) {
        auto* bubble = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(14, 10, 14, 10),
                                               [user = user](const QWidget* w) {
                                                   BoxDecoration d;
                                                   if (user) {
                                                       d.fill = AppTheme::chatBubbleUser(w);
                                                   }
                                                   d.radius = CornerRadii::all(12);
                                                   return d;
                                               });
        bubble->setProperty("fromUser", user);
        auto* label = new StyledTextLabel(text, AppTheme::bodyMedium, primaryText);
        label->setWordWrap(true);
        bubble->box()->addWidget(label, 1);
        auto* row = new QWidget;
        auto* lay = new QHBoxLayout(row);
        lay->setContentsMargins(user ? 60 : 0, 0, user ? 16 : 60, 0);
        // Each side's lines hug their text: the user's on the right, the agent's on the left.
        if (user) {
            lay->addStretch(1);
        }
        lay->addWidget(bubble, 0);
        if (!user) {
            lay->addStretch(1);
        }
        box->addWidget(row);
    }
    box->addStretch(1);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

// --- in and out of the tree -----------------------------------------------------------------

void ChatWidget::deactivate()
{
    m_deactivated = true;
    if (m_artifactPanel) {
        m_artifactPanel->leaveConversation(hostConversationId());
    }
    stopListeningToSession();
    if (m_composerSession) {
        m_composerSession->detach(m_chat);
    }
}

void ChatWidget::activate()
{
    m_deactivated = false;
    if (m_options.chatContext != ChatContext::conversation) {
        return;
    }
    QTimer::singleShot(0, this, [this] {
        if (m_disposed || m_deactivated || !m_firstFrameDone) {
            return;
        }
        if (m_composerSession) {
            ChatController* attached = m_composerSession->attachedChat();
            if (attached && attached != m_chat) {
                return;
            }
        }
        if (m_artifactPanel) {
            m_artifactPanel->setActiveConversation(m_options.conversationId);
        }
        attachSession();
        listenToSession();
        refreshView();
    });
}

void ChatWidget::setSpeech(ChatSpeechView speech)
{
    m_speech = std::move(speech);
    refreshSpeech();
}

void ChatWidget::focusInput()
{
    if (m_pageComposer) {
        m_pageComposer->focusField();
    }
}

void ChatWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous() && m_deactivated) {
        activate();
    }
    placeScrollButton();
}

void ChatWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous() && !m_deactivated && m_firstFrameDone) {
        deactivate();
    }
}

bool ChatWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_chatArea && event->type() == QEvent::Resize) {
        placeScrollButton();
        if (const std::optional<int> padding = transcriptBottomPadding();
            padding != m_builtPadding) {
            m_builtPadding = padding;
            m_view->setBottomPadding(padding);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ChatWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppTheme::bg(this));
}
