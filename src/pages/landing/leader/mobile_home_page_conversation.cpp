#include "pages/landing/leader/mobile_home_page_conversation.h"

#include "models/interaction_preset.h"
#include "pages/landing/leader/mobile_home_page_parts.h"
#include "state/chat/chat_controller.h"
#include "state/home_conversation_loader.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "widgets/chat/chat_widget.h"

#include <QEvent>
#include <QPointer>
#include <QVariantAnimation>
#include <QVBoxLayout>

MobileHomeConversation::MobileHomeConversation(std::optional<QString> conversationId,
                                               std::shared_ptr<HomeConversationLoader> loader,
                                               QWidget* page)
    : QObject(page)
    , m_conversationId(std::move(conversationId))
    , m_loader(std::move(loader))
{
    m_expand = MobileHomePageParts::easedRun(this, kExpandMs, QEasingCurve::InOutQuad);
    connect(m_expand, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (m_details) {
            const double t = v.toDouble();
            m_details->setMaximumHeight(static_cast<int>(m_details->sizeHint().height() * t));
            m_details->setVisible(t > 0);
        }
    });
    m_chatHost = new QWidget;
    auto* column = new QVBoxLayout(m_chatHost);
    column->setContentsMargins(0, 0, 0, 0);
    rebuildChat();
}

MobileHomeConversation::~MobileHomeConversation() = default;

QWidget* MobileHomeConversation::makeTitleRow()
{
    QPointer<MobileHomeConversation> self(this);
    const MobileHomePageParts::TitleRow row = MobileHomePageParts::titleRow([self] {
        if (self) {
            self->toggleExpanded();
        }
    });
    m_barTitle = row.title;
    m_chevron = row.chevron;
    m_titleRow = row.row;
    return row.row;
}

QWidget* MobileHomeConversation::makeDetailsPanel()
{
    const MobileHomePageParts::DetailsPanel details = MobileHomePageParts::detailsPanel();
    m_details = details.panel;
    m_detailsTitle = details.title;
    m_detailsSource = details.source;
    m_detailsCreated = details.created;
    // Its background and foot are painted in eventFilter().
    m_details->installEventFilter(this);
    return m_details;
}

bool MobileHomeConversation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_details && event->type() == QEvent::Paint) {
        MobileHomePageParts::paintFoot(m_details, true);
    }
    return QObject::eventFilter(watched, event);
}

void MobileHomeConversation::setConversationId(const std::optional<QString>& conversationId)
{
    m_conversationId = conversationId;
    ++m_key;
    m_record.reset();
    rebuildChat();
}

QCoro::Task<void> MobileHomeConversation::load()
{
    if (!m_conversationId || !m_loader) {
        co_return;
    }
    QPointer<MobileHomeConversation> self(this);
    const std::shared_ptr<HomeConversationLoader> loader = m_loader;
    const quint64 key = m_key;
    std::optional<QString> failure;
    std::optional<Conversation> record;
    try {
        record = co_await loader->load(*m_conversationId);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // The loader answers after its read: the page may have gone or moved on meanwhile.
    if (!self || key != m_key) {
        co_return;
    }
    if (failure) {
        consolePrint(lcChat(),
                     QStringLiteral("[ChatHomePage] Could not load the conversation: ") + *failure);
        co_return;
    }
    if (!record) {
        co_return;
    }
    m_record = std::move(record);
    Q_EMIT recordChanged();
}

void MobileHomeConversation::toggleExpanded()
{
    m_expanded = !m_expanded;
    m_expand->stop();
    m_expand->setDirection(m_expanded ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    m_expand->start();
    if (m_chevron) {
        m_chevron->setIcon(m_expanded ? AppIcons::chevronUp : AppIcons::chevronDown,
                           [](const QWidget* w) { return AppTheme::txtPrimary(w); });
    }
}

void MobileHomeConversation::showTexts()
{
    MobileHomePageParts::showConversation(
        m_record, m_barTitle, {nullptr, m_detailsTitle, m_detailsSource, m_detailsCreated});
}

void MobileHomeConversation::rebuildChat()
{
    if (m_chat) {
        m_chat->deleteLater();
        m_chat = nullptr;
    }
    if (!m_conversationId) {
        return;
    }
    ChatWidget::Options options;
    options.chatContext = ChatContext::conversation;
    options.conversationId = m_conversationId;
    options.hintText = QStringLiteral("Tell me what to do...");
    options.presets = InteractionPreset::quickPresets();
    options.controller = std::make_unique<ChatController>();
    m_chat = new ChatWidget(std::move(options));
    m_chat->setObjectName(QStringLiteral("chat-") + QString::number(m_key));
    m_chatHost->layout()->addWidget(m_chat);
}

ChatWidget* MobileHomeConversation::chat() const
{
    return m_chat;
}

QString MobileHomeConversation::barTitleText() const
{
    return m_barTitle ? m_barTitle->text() : QString();
}

QString MobileHomeConversation::detailsTitleText() const
{
    return m_detailsTitle ? m_detailsTitle->text() : QString();
}

QString MobileHomeConversation::detailsSourceText() const
{
    return m_detailsSource ? m_detailsSource->text() : QString();
}

QString MobileHomeConversation::detailsCreatedText() const
{
    return m_detailsCreated ? m_detailsCreated->text() : QString();
}
