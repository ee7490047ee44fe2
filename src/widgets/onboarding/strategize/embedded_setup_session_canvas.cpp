#include "widgets/onboarding/strategize/embedded_setup_session_canvas.h"

#include "models/chat_payload_kind.h"
#include "models/json_object.h"
#include "models/message.h"
#include "state/chat/chat_controller.h"
#include "state/chat/chat_conversation_data_source.h"
#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/text_styles.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/pagination/shimmer_loader.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "utils/async_errors.h"
#include "utils/text_controller.h"
#include "widgets/chat/payload_kind_registry.h"
#include "widgets/composer/composer.h"
#include "widgets/conversations/conversation_view.h"

#include <QDebug>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace StrategyCanvasUi {

QWidget* centredLine(QWidget* parent, const QString& text, const QString& name)
{
    auto* box = new QWidget(parent);
    box->setObjectName(name);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 24, 16, 24);
    auto* label = new StyledTextLabel(text, TextStyles::note, &AppTheme::txtTertiary);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    column->addWidget(label);
    column->addStretch(1);
    return box;
}

std::optional<QString> metadataText(const JsonObject& metadata, const char* key)
{
    const nlohmann::ordered_json* value = metadata.find(key);
    if (!value || !value->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(value->get<std::string>());
}

// A hairline in the theme's divider colour.
class Hairline final : public QWidget {
public:
    Hairline() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::dividerClr(this));
    }
};

} // namespace StrategyCanvasUi

using namespace StrategyCanvasUi;

EmbeddedSetupSessionCanvas::EmbeddedSetupSessionCanvas(Params params, QWidget* parent)
    : QWidget(parent)
    , m_params(std::move(params))
{
    setObjectName(QStringLiteral("strategy-canvas"));
    registerDefaultPayloadKinds();
    m_chat = m_params.controller.release();
    if (!m_chat) {
        // The page hands every canvas a chat; one of its own keeps the canvas working regardless.
        qWarning().noquote() << "[EmbeddedSetupSessionCanvas] built without a chat controller";
        m_chat = new ChatController();
    }
    m_chat->setParent(this);
    m_source = new ChatConversationDataSource(m_chat, this);
    m_text = new TextController(QString(), this);
    connect(m_chat, &ChatController::changed, this, &EmbeddedSetupSessionCanvas::onChatChanged);

    ConversationViewOptions view;
    view.dataSource = m_source;
    view.bottomPadding = 8;
    view.config = ChatBubbleHostConfig{m_params.conversationId, {}};
    view.emptyState = [](QWidget* p) {
        return centredLine(p, QStringLiteral("Starting your strategy session…"),
                           QStringLiteral("canvas-empty"));
    };
    view.skeleton = [](QWidget* p) {
        auto* box = new QWidget(p);
        box->setObjectName(QStringLiteral("canvas-skeleton"));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(12);
        column->addWidget(new ShimmerLoader(260.0, 36, 12), 0, Qt::AlignLeft);
        column->addWidget(new ShimmerLoader(160.0, 36, 12), 0, Qt::AlignRight);
        column->addWidget(new ShimmerLoader(260.0, 36, 12), 0, Qt::AlignLeft);
        column->addStretch(1);
        return box;
    };
    view.errorState = [this](QWidget* p) -> QWidget* {
        if (m_chat->error() == QLatin1String(ChatController::kSessionNotFound)) {
            return centredLine(p, QStringLiteral("Refreshing your session…"),
                               QStringLiteral("canvas-refreshing"));
        }
        auto* box = centredLine(p, QStringLiteral("Could not load the session. Please try again."),
                                QStringLiteral("canvas-error"));
        auto* retry = new TextActionButton(QStringLiteral("Try again"), TextStyles::actionLabel,
                                           &AppTheme::txtSecondary, [this] {
                                               if (m_params.onRetry) {
                                                   const auto retry = m_params.onRetry;
                                                   retry();
                                               }
                                           });
        retry->setObjectName(QStringLiteral("canvas-retry"));
        retry->setAccessibleName(QStringLiteral("Try again"));
        static_cast<QVBoxLayout*>(box->layout())->insertWidget(1, retry, 0, Qt::AlignHCenter);
        return box;
    };
    m_view = new ConversationView(std::move(view));

    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_view, 1);
    column->addWidget(new Hairline);
    m_composer = new Composer(ComposerInputs{});
    column->addWidget(m_composer);
    refreshComposer();

    auto* card = new ElegantCard(inner);
    card->setObjectName(QStringLiteral("strategy-canvas-box"));
    card->setElevation(ElegantElevation::flat);
    card->setAccent(AppTheme::tokens(this).accent);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
    setMaximumHeight(int(std::max(200.0, m_params.maxHeight - m_params.bottomInset)));

    AsyncErrors::detach(initConversation());
}

EmbeddedSetupSessionCanvas::~EmbeddedSetupSessionCanvas()
{
    disconnect(m_chat, nullptr, this, nullptr);
    m_chat->dispose();
}

QCoro::Task<void> EmbeddedSetupSessionCanvas::initConversation()
{
    if (m_openingStarted) {
        co_return;
    }
    m_openingStarted = true;
    QPointer<EmbeddedSetupSessionCanvas> self(this);
    QPointer<ChatController> service(m_chat);
    const QString id = m_params.conversationId;
    co_await service->initializeConversation(id);
    if (!self || !service) {
        co_return;
    }
    const QString opening = m_params.openingMessage.trimmed();
    if (!opening.isEmpty() && m_chat->messages().isEmpty() && !m_chat->error()) {
        QCoro::Task<bool> sending = m_chat->sendMessage(opening);
        (void)co_await std::move(sending);
    }
}

bool EmbeddedSetupSessionCanvas::isFinalizedStrategyDraft(const Message& message)
{
    const std::optional<JsonObject>& metadata = message.metadata();
    if (!metadata) {
        return false;
    }
    const std::optional<ChatPayloadKind> kind =
        chatPayloadKindFromWire(metadataText(*metadata, "payloadKind"));
    return metadataText(*metadata, "type") == QStringLiteral("interrupt") &&
           (kind == ChatPayloadKind::strategyDraftV1 || kind == ChatPayloadKind::strategyDraftV2) &&
           metadataText(*metadata, "interruptStatus") == QStringLiteral("RESOLVED") &&
           metadataText(*metadata, "resolutionKind") == QStringLiteral("finalized");
}

void EmbeddedSetupSessionCanvas::onChatChanged()
{
    refreshComposer();
    if (m_chat->isStreaming() || m_chat->isSending()) {
        scrollToBottom();
    }
    if (!m_lostSignalled && m_chat->error() == QLatin1String(ChatController::kSessionNotFound)) {
        m_lostSignalled = true;
        QTimer::singleShot(0, this, [this] {
            if (m_params.onSessionLost) {
                const auto lost = m_params.onSessionLost;
                lost();
            }
        });
        return;
    }
    if (m_finalizedSignalled) {
        return;
    }
    const QList<Message> messages = m_chat->messages();
    if (std::any_of(messages.begin(), messages.end(), &isFinalizedStrategyDraft)) {
        m_finalizedSignalled = true;
        QTimer::singleShot(0, this, [this] {
            if (m_params.onFinalized) {
                const auto finalized = m_params.onFinalized;
                finalized();
            }
        });
    }
}

void EmbeddedSetupSessionCanvas::refreshComposer()
{
    ComposerInputs inputs;
    inputs.textController = m_text;
    inputs.onSend = [this](const QString& text, const auto&) { handleSend(text); };
    inputs.defaultHint = QStringLiteral("Reply to the strategist…");
    const bool busy = m_chat->isStreaming() || m_chat->isSending();
    inputs.enabled = !busy;
    inputs.loading = busy;
    inputs.streaming = false;
    inputs.showAttachButton = false;
    inputs.mode = ComposerMode::youPlusAiRefine;
    inputs.aiStatus = AiStatusRowState::idle;
    m_composer->setInputs(std::move(inputs));
}

void EmbeddedSetupSessionCanvas::handleSend(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || m_chat->isStreaming() || m_chat->isSending()) {
        return;
    }
    AsyncErrors::detach(runSend(trimmed));
    m_text->clear();
    scrollToBottom();
}

QCoro::Task<void> EmbeddedSetupSessionCanvas::runSend(QString text)
{
    QPointer<ChatController> service(m_chat);
    QCoro::Task<bool> sending = service->sendMessage(std::move(text));
    (void)co_await std::move(sending);
}

void EmbeddedSetupSessionCanvas::scrollToBottom()
{
    QTimer::singleShot(0, this, [this] {
        QScrollBar* bar = m_view->scrollBar();
        if (!bar) {
            return;
        }
        auto* animation = new QPropertyAnimation(bar, "value", bar);
        connect(animation, &QAbstractAnimation::finished, animation, &QObject::deleteLater);
        Motion::run(animation, bar->value(), bar->maximum(), kScrollMs, QEasingCurve::OutCubic);
    });
}
