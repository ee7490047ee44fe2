#include "pages/conversations/conversation_detail_page.h"

#include "models/interaction_preset.h"
#include "state/chat/chat_controller.h"
#include "state/navigation_sink.h"
#include "state/root_state_holders.h"
#include "theme/app_icons.h"
#include "theme/motion.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/shell/conversation_files_icon.h"
#include "theme/ui/shell/page_scaffold.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/calendar_days.h"
#include "widgets/chat/chat_widget.h"

#include <QDateTime>
#include <QEasingCurve>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ConversationDetailParts {

InteractionPreset conversationPreset(const QString& id, const QString& label, const QString& prompt,
                                     const QString& description)
{
    return InteractionPreset{id, label, prompt, 0, description};
}

// The starter cards of a new conversation.
QList<InteractionPreset> conversationPresets()
{
    return {
        conversationPreset(
            u"generate_tweet"_s, u"Generate a Tweet"_s,
            u"Generate an appropriate tweet abiding by my narrative and emulating my writing style."_s,
            u"Create a tweet from this conversation"_s),
        conversationPreset(u"get_supporters"_s, u"Get Supporters List"_s,
                           u"Get the list of my supporters and show them in a tabular format."_s,
                           u"Get the list of my supporters"_s),
        conversationPreset(u"assign_task"_s, u"Assign task to"_s,
                           u"Assign a task to my team member."_s,
                           u"Assign a task to my team member"_s)};
}

QColor primary(const QWidget* w)
{
    return AppTheme::txtPrimary(w);
}

QColor secondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

// One line of the details panel: a small icon and its text.
QWidget* detailLine(const AppIcon& icon, StyledTextLabel* text)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new LineIconView(icon, 14, secondary), 0, Qt::AlignVCenter);
    row->addWidget(text, 1);
    return line;
}

} // namespace ConversationDetailParts

ConversationDetailPage::ConversationDetailPage(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(u"conversation-detail-page"_s);
    setAccessibleName(u"Conversation"_s);

    ChatWidget::Options chat;
    chat.chatContext = ChatContext::conversation;
    chat.conversationId = m_options.conversationId;
    chat.initialQuery = m_options.query;
    chat.seedText = m_options.seedText;
    chat.initialAttachments = m_options.attachments;
    chat.seedSnapshot = m_options.screenSnapshot;
    chat.hintText = u"Tell me what to do..."_s;
    chat.presets = ConversationDetailParts::conversationPresets();
    chat.autofocus = true;
    if (m_options.expanded) {
        chat.maxContentWidth = kExpandedContentWidth;
    }
    chat.holders = m_options.holders;
    chat.controller =
        m_options.makeChat ? m_options.makeChat() : std::make_unique<ChatController>();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_chat = new ChatWidget(std::move(chat));
    if (m_options.expanded) {
        PageChrome chrome;
        chrome.title = shortTitle(title());
        m_scaffold = new PageScaffold(m_chat, std::move(chrome));
        column->addWidget(m_scaffold, 1);
    } else {
        buildHeader();
        column->addWidget(m_header);
        column->addWidget(m_details);
        column->addWidget(m_chat, 1);
    }

    // The chat host's own chat opens the conversation: the title is read from it, so the
    // conversation is loaded once.
    if (m_options.conversationId) {
        connect(m_chat->chat(), &ChatController::changed, this,
                &ConversationDetailPage::updateTitle);
    }
    updateTitle();
}

ConversationDetailPage::~ConversationDetailPage()
{
    if (m_animation) {
        m_animation->stop();
    }
}

void ConversationDetailPage::buildHeader()
{
    using namespace ConversationDetailParts;
    m_header = new QWidget;
    m_header->setObjectName(u"conversation-header"_s);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(8, 8, 12, 8);
    row->setSpacing(6);
    row->addWidget(ScreenFrame::actionButton({.icon = AppIcons::arrowLeft,
                                              .tooltip = u"Back"_s,
                                              .accessibleName = u"Back"_s,
                                              .onPressed = [this] { goBack(); }},
                                             this, nullptr));

    const bool known = m_options.conversationId.has_value();
    auto* titleArea = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(6, 4, 6, 4),
                                              [](const QWidget*) { return BoxDecoration{}; });
    titleArea->setObjectName(u"conversation-title-area"_s);
    titleArea->box()->setSpacing(6);
    m_titleLabel = new StyledTextLabel(QString(), TextStyles::nameTitle, primary);
    m_titleLabel->setObjectName(u"conversation-title"_s);
    m_titleLabel->setWordWrap(false);
    titleArea->box()->addWidget(m_titleLabel, 0, Qt::AlignVCenter);
    if (known) {
        m_chevron = new LineIconView(AppIcons::chevronDown, 16, secondary);
        titleArea->box()->addWidget(m_chevron, 0, Qt::AlignVCenter);
        titleArea->setOnTap([this] { toggleDetails(); });
        // It opens and closes the details under the header.
        titleArea->setAccessibleName(u"Conversation details"_s);
    }
    titleArea->box()->addStretch(1);
    row->addWidget(titleArea, 1);
    if (known) {
        ArtifactPanelController* panel =
            m_options.holders ? &m_options.holders->artifactPanel() : nullptr;
        m_files = new ConversationFilesIcon(*m_options.conversationId, 320, panel);
        m_files->setObjectName(u"mobile-files-icon-"_s + *m_options.conversationId);
        row->addWidget(m_files, 0, Qt::AlignVCenter);
    }

    m_details = new QWidget;
    m_details->setObjectName(u"conversation-details"_s);
    auto* details = new QVBoxLayout(m_details);
    details->setContentsMargins(20, 4, 20, 12);
    details->setSpacing(6);
    m_fullTitle = new StyledTextLabel(QString(), TextStyles::rowTitle, primary);
    m_sourceLabel = new StyledTextLabel(QString(), TextStyles::rowSubtitle, secondary);
    m_createdLabel = new StyledTextLabel(QString(), TextStyles::rowSubtitle, secondary);
    details->addWidget(m_fullTitle);
    details->addWidget(detailLine(AppIcons::info, m_sourceLabel));
    details->addWidget(detailLine(AppIcons::clock, m_createdLabel));
    m_details->setMaximumHeight(0);
    m_animation = new QPropertyAnimation(m_details, "maximumHeight", this);
}

QString ConversationDetailPage::title() const
{
    if (m_conversation) {
        return m_conversation->title();
    }
    return m_options.conversationId ? u"Chat"_s : u"New Chat"_s;
}

QString ConversationDetailPage::shortTitle(const QString& title)
{
    if (title.size() <= kShortTitleLength) {
        return title;
    }
    return title.left(kShortTitleLength) + u"..."_s;
}

QString ConversationDetailPage::creationText(const std::optional<Timestamp>& then,
                                             const Timestamp& now)
{
    if (!then) {
        return u"Unknown"_s;
    }
    const QDateTime local = then->toQDateTime().toLocalTime();
    const qint64 days = calendarDaysBetween(*then, now);
    const QString clock = QString::number(local.time().hour()) + u':' +
                          QStringLiteral("%1").arg(local.time().minute(), 2, 10, QLatin1Char('0'));
    if (days <= 0) {
        return u"Today at "_s + clock;
    }
    if (days == 1) {
        return u"Yesterday at "_s + clock;
    }
    if (days < 7) {
        return QString::number(days) + u" days ago"_s;
    }
    const QDate date = local.date();
    return QString::number(date.day()) + u'/' + QString::number(date.month()) + u'/' +
           QString::number(date.year());
}

QString ConversationDetailPage::backFallback() const
{
    return m_options.from == u"notifications"_s ? u"/notifications"_s : u"/content"_s;
}

QString ConversationDetailPage::sourceLine() const
{
    return u"Source: "_s +
           (m_conversation ? wireText(m_conversation->source()) : u"Direct message"_s);
}

QString ConversationDetailPage::createdLine() const
{
    return u"Created: "_s + creationText(m_conversation
                                             ? std::optional<Timestamp>(m_conversation->createdAt())
                                             : std::nullopt,
                                         Timestamp::now());
}

void ConversationDetailPage::goBack()
{
    const QString fallback = backFallback();
    if (m_options.back) {
        m_options.back(fallback);
        return;
    }
    if (RouterNavigator* navigator = RouterNavigator::nearestOf(this);
        navigator && navigator->canPop()) {
        navigator->pop();
        return;
    }
    NavigationSink::instance().go(fallback);
}

void ConversationDetailPage::toggleDetails()
{
    if (!m_options.conversationId || !m_details) {
        return;
    }
    m_detailsExpanded = !m_detailsExpanded;
    if (m_chevron) {
        m_chevron->setIcon(m_detailsExpanded ? AppIcons::chevronUp : AppIcons::chevronDown,
                           ConversationDetailParts::secondary);
    }
    Motion::run(m_animation, m_details->maximumHeight(),
                m_detailsExpanded ? m_details->sizeHint().height() : 0, kDetailsAnimationMs,
                QEasingCurve::InOutCubic);
}

void ConversationDetailPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_files) {
        // As wide as the window less 40, held between 200 and 320.
        const QWidget* top = window();
        const double popupWidth =
            std::clamp(double(top ? top->width() : width()) - 40, 200.0, 320.0);
        m_files->setPopupWidth(popupWidth);
    }
}

void ConversationDetailPage::updateTitle()
{
    // A conversation with messages names itself; its id stands in for a missing title. The
    // chat host says nothing more of it: the source reads OTHERS and the creation time is the
    // moment the messages arrived.
    if (m_options.conversationId && !m_conversation) {
        const ChatController* chat = m_chat->chat();
        if (!chat->messages().isEmpty()) {
            const std::optional<QString>& named = chat->conversationTitle();
            Conversation::Fields fields;
            fields.id = *m_options.conversationId;
            fields.title = named && !named->isEmpty() ? *named : *m_options.conversationId;
            fields.source = ConversationSource::Others;
            fields.createdAt = Timestamp::now();
            m_conversation = Conversation(std::move(fields));
        }
    }
    const QString text = title();
    if (m_scaffold) {
        m_scaffold->setTitle(shortTitle(text));
    }
    if (m_titleLabel) {
        m_titleLabel->setText(shortTitle(text));
        m_titleLabel->setAccessibleName(text);
        m_fullTitle->setText(text);
        m_sourceLabel->setText(sourceLine());
        m_createdLabel->setText(createdLine());
    }
}
