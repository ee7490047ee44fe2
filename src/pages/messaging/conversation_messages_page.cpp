#include "pages/messaging/conversation_messages_page.h"

#include "services/rest/pending_actions/pending_actions_for_thread_service.h"
#include "state/composer_capabilities.h"
#include "state/floating_composer_metrics.h"
#include "state/floating_composer_session.h"
#include "state/literal_send_binding.h"
#include "state/messaging_thread_conversation_data_source.h"
#include "state/navigation_sink.h"
#include "theme/app_icons.h"
#include "theme/motion.h"
#include "theme/app_theme.h"
#include "theme/box_decoration.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/top_bar_icon_button.h"
#include "widgets/conversations/conversation_view.h"
#include "utils/async_errors.h"
#include "widgets/conversations/initial_avatar.h"

#include <QBoxLayout>
#include <QEasingCurve>
#include <QLocale>
#include <QRegularExpression>
#include <QScrollBar>
#include <QVariantAnimation>

using namespace Qt::Literals::StringLiterals;

namespace ThreadPageParts {

constexpr double kBubbleRadius = 16;
constexpr double kTailRadius = 4;
constexpr int kBubbleMaxWidth = 520;

QColor primary(const QWidget* w)
{
    return AppTheme::txtPrimary(w);
}

QColor secondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

QColor onAccent(const QWidget* w)
{
    return AppTheme::tokens(w).onAccent;
}

} // namespace ThreadPageParts

QString ConversationMessagesPage::bubbleTime(const QDateTime& time, const QLocale& locale)
{
    // The locale's short time pattern, without the seconds some locales put into it.
    static const QRegularExpression seconds(QStringLiteral("[:.]s{1,2}"));
    QString pattern = locale.timeFormat(QLocale::ShortFormat);
    pattern.remove(seconds);
    return locale.toString(time.toLocalTime().time(), pattern);
}

ConversationMessagesPage::ConversationMessagesPage(Args args, Environment environment,
                                                   QWidget* parent)
    : QWidget(parent)
    , m_args(std::move(args))
    , m_env(std::move(environment))
{
    setObjectName(u"conversation-messages-page"_s);
    m_pendingActions = new PendingActionsForThreadService(
        canonicalPlatformForFilter(m_args.platform), m_args.conversationId, this);
    m_dataSource = new MessagingThreadConversationDataSource(
        m_args.conversationId, m_args.igAccountId, m_args.pageId, m_pendingActions, m_args.platform,
        this);
    connect(m_pendingActions, &PendingActionsForThreadService::changed, this,
            &ConversationMessagesPage::syncActivePaToSession);
    connect(m_dataSource, &ConversationDataSource::changed, this,
            &ConversationMessagesPage::scrollToBottomOnFirstLoad);

    m_takeover.setSingleShot(true);
    m_takeover.setInterval(kTakeoverMs);
    connect(&m_takeover, &QTimer::timeout, this, &ConversationMessagesPage::applyTakeover);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    ConversationViewOptions view;
    view.dataSource = m_dataSource;
    view.bubbleBuilder = [this](QWidget* parent, const ConversationMessage& message, int, int,
                                const std::optional<QString>&) {
        return buildMessageBubble(parent, message);
    };
    view.maxContentWidth = m_env.expanded ? kExpandedContentWidth : 0;
    view.bottomPadding =
        bottomPaddingFor(m_env.expanded, FloatingComposerMetrics::instance().composerHeight());
    view.emptyState = [](QWidget*) -> QWidget* {
        auto* label = new StyledTextLabel(u"No messages in this conversation"_s,
                                          TextStyles::cardText, ThreadPageParts::secondary);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    view.errorState = [this](QWidget*) -> QWidget* {
        auto* box = new QWidget;
        auto* stack = new QVBoxLayout(box);
        stack->setSpacing(12);
        stack->addStretch(1);
        const QString text = m_dataSource->errorMessage().value_or(u"Failed to load messages"_s);
        auto* label = new StyledTextLabel(text, TextStyles::cardText, ThreadPageParts::secondary);
        label->setAlignment(Qt::AlignHCenter);
        stack->addWidget(label);
        auto* retry = new PrimaryButton(u"Retry"_s);
        QPointer<MessagingThreadConversationDataSource> source = m_dataSource;
        retry->setOnPressed([source] {
            if (source) {
                AsyncErrors::detach(source->refresh());
            }
        });
        stack->addWidget(retry, 0, Qt::AlignHCenter);
        stack->addStretch(1);
        return box;
    };
    m_view = new ConversationView(std::move(view));
    column->addWidget(m_view, 1);
    if (!m_env.expanded) {
        connect(&FloatingComposerMetrics::instance(),
                &FloatingComposerMetrics::composerHeightChanged, this, [this](double height) {
                    m_view->setBottomPadding(bottomPaddingFor(false, height));
                });
    }

    // After the first frame: the composer is bound to the thread.
    QTimer::singleShot(0, this, [this] {
        bindFloatingComposer();
        update();
    });
}

ConversationMessagesPage::~ConversationMessagesPage()
{
    m_takeover.stop();
    if (m_session) {
        disconnect(m_session, nullptr, this, nullptr);
        if (m_capabilities) {
            // Only when the thread's capabilities are still the declared ones.
            m_session->detach(m_capabilities);
        }
    }
    disconnect(m_dataSource, nullptr, this, nullptr);
    disconnect(m_pendingActions, nullptr, this, nullptr);
    m_dataSource->dispose();
    m_pendingActions->dispose();
}

QString ConversationMessagesPage::canonicalPlatformForFilter(const QString& platform)
{
    const QString lower = platform.toLower();
    if (lower == u"whatsapp"_s) {
        return u"WHATSAPP"_s;
    }
    if (lower == u"instagram"_s) {
        return u"INSTAGRAM-DM"_s;
    }
    if (lower == u"facebook"_s || lower == u"messenger"_s) {
        return u"FACEBOOK-MESSENGER"_s;
    }
    return platform.toUpper();
}

int ConversationMessagesPage::bottomPaddingFor(bool expanded, double composerHeight)
{
    if (expanded || composerHeight <= 0) {
        return kExpandedBottomPadding;
    }
    return int(composerHeight + 40);
}

QString ConversationMessagesPage::displayName() const
{
    return m_args.name.value_or(u"Conversation"_s);
}

QString ConversationMessagesPage::channelLabel() const
{
    if (m_args.platform == u"whatsapp"_s) {
        return u"WhatsApp"_s;
    }
    if (m_args.platform == u"instagram"_s) {
        return u"Instagram DM"_s;
    }
    return u"Messenger"_s;
}

QWidget* ConversationMessagesPage::buildHeader()
{
    auto* header = new QWidget;
    header->setObjectName(u"thread-header"_s);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(8, 8, 16, 8);
    row->setSpacing(10);
    row->addWidget(ScreenFrame::actionButton({.icon = AppIcons::arrowLeft,
                                              .tooltip = u"Back"_s,
                                              .accessibleName = u"Back"_s,
                                              .onPressed = [this] { goBack(); }},
                                             this, nullptr));
    row->addWidget(new InitialAvatar(m_args.name.value_or(QString()), 32));
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    auto* name =
        new StyledTextLabel(displayName(), TextStyles::rowHeading, ThreadPageParts::primary);
    name->setObjectName(u"thread-name"_s);
    name->setWordWrap(false);
    names->addWidget(name);
    auto* channel =
        new StyledTextLabel(channelLabel(), TextStyles::caption, ThreadPageParts::secondary);
    channel->setObjectName(u"thread-channel"_s);
    names->addWidget(channel);
    row->addLayout(names, 1);
    return header;
}

QWidget* ConversationMessagesPage::buildMessageBubble(QWidget* parent,
                                                      const ConversationMessage& message)
{
    using namespace ThreadPageParts;
    const bool outgoing = message.metadata.json().value("outgoing", false);
    const bool unsupported = message.metadata.json().value("unsupported", false);
    const QString fromName =
        QString::fromStdString(message.metadata.json().value("fromName", std::string()));

    auto* rowWidget = new QWidget(parent);
    rowWidget->setObjectName(outgoing ? u"outgoingBubble"_s : u"incomingBubble"_s);
    rowWidget->setAccessibleName(message.text);
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(8);
    if (outgoing) {
        row->addStretch(1);
    } else {
        row->addWidget(new InitialAvatar(fromName, 26), 0, Qt::AlignBottom);
    }
    const auto decoration = [outgoing](const QWidget* context) {
        BoxDecoration d;
        d.fill = outgoing ? AppTheme::tokens(context).accent : AppTheme::bgCard(context);
        d.radius = outgoing ? CornerRadii{kBubbleRadius, kBubbleRadius, kTailRadius, kBubbleRadius}
                            : CornerRadii{kBubbleRadius, kBubbleRadius, kBubbleRadius, kTailRadius};
        if (!outgoing) {
            d.borderColor = AppTheme::bdrLight(context);
            d.borderWidth = 1;
        }
        return d;
    };
    auto* bubble = new DecoratedTapSurface(Qt::Vertical, QMarginsF(14, 10, 14, 8), decoration);
    bubble->setMaximumWidth(kBubbleMaxWidth);
    bubble->box()->setSpacing(4);
    const auto textColor = outgoing ? onAccent : primary;
    if (unsupported) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(new LineIconView(AppIcons::info, 14, textColor));
        auto* note = new StyledTextLabel(u"This message format isn't supported"_s,
                                         TextStyles::cardText.withItalic(), textColor);
        line->addWidget(note, 1);
        bubble->box()->addLayout(line);
    } else {
        auto* text = new StyledTextLabel(message.text, TextStyles::cardText, textColor);
        text->setObjectName(u"bubbleText"_s);
        text->setWordWrap(true);
        bubble->box()->addWidget(text);
    }
    auto* time = new StyledTextLabel(bubbleTime(message.createdAt), TextStyles::caption,
                                     outgoing ? onAccent : secondary);
    time->setAlignment(outgoing ? Qt::AlignRight : Qt::AlignLeft);
    bubble->box()->addWidget(time);
    row->addWidget(bubble, 0);
    if (!outgoing) {
        row->addStretch(1);
    }
    return rowWidget;
}

void ConversationMessagesPage::goBack()
{
    if (m_env.back) {
        m_env.back();
        return;
    }
    if (RouterNavigator* navigator = RouterNavigator::nearestOf(this);
        navigator && navigator->canPop()) {
        navigator->pop();
        return;
    }
    NavigationSink::instance().go(u"/messaging"_s);
}

void ConversationMessagesPage::bindFloatingComposer()
{
    FloatingComposerSession* session = m_env.session;
    if (!session) {
        return;
    }
    const QString label = m_args.name.value_or(m_args.conversationId);
    QPointer<ConversationMessagesPage> self(this);
    const auto onSent = [self](const QString& text) {
        if (self) {
            self->appendOptimisticOutgoing(text);
        }
    };
    std::optional<LiteralSendBinding> binding;
    if (m_args.platform == u"whatsapp"_s) {
        binding = LiteralSendBinding::whatsappDm(m_args.conversationId, label, onSent);
    } else if (m_args.platform == u"instagram"_s) {
        if (m_args.recipientId && m_args.igAccountId) {
            binding =
                LiteralSendBinding::igDm(m_args.conversationId, m_args.pageId, *m_args.igAccountId,
                                         *m_args.recipientId, label, onSent);
        }
    } else if (m_args.recipientId) {
        binding = LiteralSendBinding::fbDm(m_args.conversationId, m_args.pageId,
                                           *m_args.recipientId, label, onSent);
    }
    // Without a target the thread is read-only: the composer keeps what it has.
    if (!binding) {
        return;
    }
    m_session = session;
    ComposerCapabilities::Fields fields;
    fields.literalBinding = std::move(binding);
    fields.defaultMode = ComposerMode::you;
    m_capabilities = ComposerCapabilities::make(std::move(fields));
    session->declareCapabilities(m_capabilities);
    session->bindPendingActionsService(m_pendingActions);
    syncActivePaToSession();
    connect(session, &FloatingComposerSession::changed, this,
            &ConversationMessagesPage::onSessionChangedForTakeover);
}

void ConversationMessagesPage::syncActivePaToSession()
{
    if (!m_session) {
        return;
    }
    std::optional<QString> active;
    for (const PendingActionSnapshot& snapshot : m_pendingActions->items()) {
        if (snapshot.status() == u"PENDING"_s) {
            active = snapshot.id();
            break;
        }
    }
    m_session->bindActivePa(active);
}

void ConversationMessagesPage::onSessionChangedForTakeover()
{
    if (!m_session) {
        return;
    }
    m_pendingTakeover = m_session->mode() == ComposerMode::you &&
                        m_session->activePaId().has_value() &&
                        !m_session->draft().trimmed().isEmpty();
    m_takeover.start();
    // Another page declared its own capabilities meanwhile: this page takes the composer back
    // after the frame, while it is shown.
    if (isVisible()) {
        reclaimComposer();
    }
}

void ConversationMessagesPage::reclaimComposer()
{
    if (!m_session || !m_capabilities || m_reclaimQueued ||
        m_session->capabilities() == m_capabilities) {
        return;
    }
    m_reclaimQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_reclaimQueued = false;
        if (m_session && m_capabilities && isVisible() &&
            m_session->capabilities() != m_capabilities) {
            m_session->declareCapabilities(m_capabilities);
            m_session->bindPendingActionsService(m_pendingActions);
            syncActivePaToSession();
        }
    });
}

bool ConversationMessagesPage::event(QEvent* event)
{
    // Shown again (back from another page that declared its own composer): reclaim it.
    if (event->type() == QEvent::Show) {
        reclaimComposer();
    }
    return QWidget::event(event);
}

void ConversationMessagesPage::applyTakeover()
{
    if (m_pendingTakeover == m_lastTakeover) {
        return;
    }
    m_lastTakeover = m_pendingTakeover;
    m_dataSource->setDimPendingDrafts(m_lastTakeover);
}

void ConversationMessagesPage::appendOptimisticOutgoing(const QString& text)
{
    m_dataSource->appendOptimisticOutgoing(text);
    scrollToBottom();
}

void ConversationMessagesPage::scrollToBottomOnFirstLoad()
{
    if (m_scrolledOnFirstLoad || m_dataSource->isInitialLoading() ||
        m_dataSource->heldMessages().isEmpty()) {
        return;
    }
    m_scrolledOnFirstLoad = true;
    scrollToBottom();
}

void ConversationMessagesPage::scrollToBottom()
{
    QPointer<ConversationMessagesPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->m_view) {
            return;
        }
        self->m_view->syncNow();
        QScrollBar* bar = self->m_view->scrollBar();
        auto* animation = new QVariantAnimation(self);
        QPointer<QScrollBar> guard(bar);
        connect(animation, &QVariantAnimation::valueChanged, self, [guard](const QVariant& v) {
            if (guard) {
                guard->setValue(v.toInt());
            }
        });
        connect(animation, &QAbstractAnimation::finished, animation, &QObject::deleteLater);
        Motion::run(animation, bar->value(), bar->maximum(), kScrollMs, QEasingCurve::OutCubic);
    });
}
