#include "widgets/composer/floating_composer_host.h"

#include "services/artifact_panel/artifact_panel_controller.h"
#include "services/chat_service.h"
#include "state/composer_capabilities.h"
#include "state/floating_composer_metrics.h"
#include "state/floating_composer_session.h"
#include "state/root_state_holders.h"
#include "state/text_controller.h"
#include "utils/async_errors.h"
#include "utils/log_categories.h"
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

namespace {

QCoro::Task<void> sendToChat(QPointer<ChatService> chat, QString prompt,
                             ChatService::TurnOptions options)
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

void FloatingComposerHost::followChat()
{
    ChatService* chat = m_session ? m_session->attachedChatService() : nullptr;
    if (chat == m_chat) {
        return;
    }
    if (m_chat) {
        disconnect(m_chat, nullptr, this, nullptr);
    }
    m_chat = chat;
    if (m_chat) {
        connect(m_chat, &ChatService::changed, this, [this] {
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
    return QStringList{ptr(m_session->attachedChatService()),
                       m_session->attachedConversationId().value_or(QStringLiteral("-")),
                       ptr(m_session->libraryPicker().get()),
                       QString::number(int(m_session->mode())),
                       ptr(m_session->capabilities().get()),
                       m_session->activePaId().value_or(QStringLiteral("-"))}
        .join(QLatin1Char('|'));
}

void FloatingComposerHost::rebuild()
{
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
        c.capabilities = m_session->capabilities();
        const bool bound = c.capabilities && c.capabilities->isBound();
        c.aiStatus = c.mode == ComposerMode::aiRegen && bound && !m_session->activePaId()
                         ? AiStatusRowState::drafting
                         : AiStatusRowState::idle;
    }
    in.chat = m_chat;
    in.onSuggestion = [this](const QString& prompt) { acceptSuggestion(prompt); };
    m_surface->setInputs(std::move(in));
    updateGeometry();
}

void FloatingComposerHost::changeMode(ComposerMode mode)
{
    if (!m_session) {
        return;
    }
    if (const auto error = m_session->setMode(mode)) {
        qCWarning(lcUi) << "[FloatingComposerHost]" << *error;
    }
}

void FloatingComposerHost::submit(const QString& text, const QList<Attachment>& attachments)
{
    if (text.trimmed().isEmpty()) {
        return;
    }
    m_text->clear();
    if (m_onAsk) {
        // A copy: the callback may replace this host (and its callback) while it runs.
        const AskCallback onAsk = m_onAsk;
        onAsk(text, attachments);
    }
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
    ChatService::TurnOptions options;
    if (m_panel && m_panel->openArtifact()) {
        options.activeArtifactId = m_panel->openArtifact();
    }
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
