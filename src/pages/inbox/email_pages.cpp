#include "pages/inbox/email_pages.h"

#include "state/email_inbox_controller.h"
#include "state/inbox/email_thread_controller.h"
#include "state/navigation_sink.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/decorated_tap_surface.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/pagination/shimmer_list_item.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "utils/async_errors.h"
#include "utils/uri_components.h"
#include "widgets/chat/contextual_list_view.h"

#include <QBoxLayout>
#include <QPointer>
#include <QResizeEvent>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace EmailPagesParts {

QColor primary(const QWidget* w)
{
    return AppTheme::txtPrimary(w);
}

QColor secondary(const QWidget* w)
{
    return AppTheme::txtSecondary(w);
}

QColor accent(const QWidget* w)
{
    return AppTheme::tokens(w).accent;
}

QWidget* accountIcon(const QString& platform, double size)
{
    if (platform == u"GMAIL"_s) {
        return new AssetIconView(u"assets/icons/google.svg"_s, size, {});
    }
    if (platform == u"OUTLOOK"_s) {
        return new AssetIconView(u"assets/icons/microsoft.svg"_s, size, {});
    }
    return new LineIconView(AppIcons::mail, size, secondary);
}

JsonObject snapshotItem(const EmailThread& thread)
{
    nlohmann::ordered_json item;
    item["from"] = thread.displayFrom().toStdString();
    item["subject"] = thread.subject.toStdString();
    item["platform"] = thread.platform.toStdString();
    item["receivedAt"] = thread.receivedAt.toLocal().toIso8601().toStdString();
    if (thread.snippet && !thread.snippet->trimmed().isEmpty()) {
        item["preview"] = thread.snippet->toStdString();
    }
    item["needsAttention"] = thread.needsAttention;
    item["awaitingApproval"] = thread.pendingActionId.has_value();
    return JsonObject(std::move(item));
}

QString snapshotSummary(const QList<EmailThread>& threads)
{
    const auto wanting = std::count_if(threads.begin(), threads.end(),
                                       [](const EmailThread& t) { return t.needsAttention; });
    const QString count = QString::number(threads.size());
    return wanting
               ? count + u" conversations, "_s + QString::number(wanting) + u" wanting attention"_s
               : count + u" conversations"_s;
}

QWidget* skeleton(int rows, bool blocks)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < rows; ++i) {
        column->addWidget(blocks ? new ShimmerListItem(96, QMarginsF(0, 8, 0, 8), false, 3)
                                 : new ShimmerListItem(64, QMarginsF(0, 8, 0, 8), true, 2));
    }
    column->addStretch(1);
    return box;
}

} // namespace EmailPagesParts

EmailsPage::EmailsPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    using namespace EmailPagesParts;
    setObjectName(u"emails-page"_s);
    if (!m_env.push) {
        m_env.push = [](const QString& location) { NavigationSink::instance().push(location); };
    }
    m_controller = std::move(m_env.controller);
    PageIntroCard::Params intro;
    intro.pageId = u"emails"_s;
    intro.title = u"Emails"_s;
    intro.eyebrow = u"What landed in your"_s;
    intro.description =
        u"Mail from your connected accounts, with the ones wanting your attention called out."_s;
    intro.example = u"the supplier asking to move next week's delivery."_s;
    m_frame = ScreenFrame::install(
        this, {.title = u"Emails"_s,
               .intro = intro,
               .showBack = true,
               .fullWidth = true,
               .wrapBody =
                   [this](QWidget* body) {
                       m_snapshot = new ContextualListView(m_env.screenContext, {}, body);
                       return static_cast<QWidget*>(m_snapshot);
                   },
               .states = {.loading = [this] { return buildLoading(); },
                          .content = [this] { return buildContent(); }},
               .scrolledStates = ScreenFrame::Params::ScrolledStates{{0, 8, 0, 24}, true}});
    PhaseSource phases;
    phases.phase = [this] {
        return m_controller->isLoading() ? PageStates::Phase::loading : PageStates::Phase::content;
    };
    // The rows, the older mail and the filters' empty card follow every change.
    phases.rebuildContent = true;
    phases.changed = [this] { publishSnapshot(); };
    m_frame->bind(m_controller.get(), std::move(phases));
    m_frame->refresh();
    AsyncErrors::detach(m_controller->load(true));
}

EmailsPage::~EmailsPage()
{
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

int EmailsPage::gutter() const
{
    return WidgetResponsive::isExpanded(this)
               ? ZoomScope::pxi(this, ElegantListControls::kCardGutter)
               : 0;
}

void EmailsPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (gutter() == m_gutter) {
        return;
    }
    if (m_frame->states()->phase() == PageStates::Phase::content) {
        m_frame->refresh();
    } else if (m_loading) {
        m_gutter = gutter();
        fitColumn(m_loading);
    }
}

void EmailsPage::publishSnapshot()
{
    using namespace EmailPagesParts;
    m_snapshot->setInputs(ContextualListView::inputsFor<EmailThread>(
        u"emails.list"_s, u"emails.list"_s, u"Emails"_s, u"threads"_s, m_controller->threads(),
        snapshotItem, snapshotSummary, u"No emails to show."_s));
}

QWidget* EmailsPage::phaseColumn()
{
    m_gutter = gutter();
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setSpacing(4);
    fitColumn(box);
    return box;
}

void EmailsPage::fitColumn(QWidget* box) const
{
    // On a wide window the controls draw their card inside a gutter of their own: the rows,
    // notes and empty state line up with the card's edges.
    const bool expanded = m_gutter > 0;
    box->layout()->setContentsMargins(expanded ? 0 : 16, 0, expanded ? 0 : 16, 0);
    for (QWidget* inset :
         box->findChildren<QWidget*>(u"emailInset"_s, Qt::FindDirectChildrenOnly)) {
        inset->layout()->setContentsMargins(m_gutter, 0, m_gutter, 0);
    }
}

void EmailsPage::addInset(QWidget* box, QWidget* content, int stretch, Qt::Alignment alignment,
                          bool kept) const
{
    auto* column = static_cast<QVBoxLayout*>(box->layout());
    if (m_gutter == 0 && !kept) {
        column->addWidget(content, stretch, alignment);
        return;
    }
    auto* inset = new QWidget;
    inset->setObjectName(u"emailInset"_s);
    auto* row = new QVBoxLayout(inset);
    row->setContentsMargins(m_gutter, 0, m_gutter, 0);
    row->addWidget(content, stretch, alignment);
    column->addWidget(inset);
}

QString EmailsPage::locationFor(const EmailThread& thread)
{
    if (thread.pendingActionId) {
        return u"/pending-action/"_s + UriComponents::encodePathComponent(*thread.pendingActionId);
    }
    return u"/emails/"_s + UriComponents::encodePathComponent(thread.threadKey);
}

void EmailsPage::rebuildControls()
{
    const EmailInboxController& c = *m_controller;
    QPointer<EmailsPage> self(this);
    const auto later = [self](std::function<void(EmailInboxController&)> act) {
        QMetaObject::invokeMethod(
            self,
            [self, act] {
                if (self) {
                    act(*self->m_controller);
                }
            },
            Qt::QueuedConnection);
    };
    ListControlsDropdown accounts;
    accounts.label = c.accountsLabel();
    accounts.multiSelect = true;
    accounts.items = {
        ElegantPopupItem{u"GMAIL"_s, u"Gmail"_s, std::nullopt, u"assets/icons/google.svg"_s},
        ElegantPopupItem{u"OUTLOOK"_s, u"Outlook"_s, std::nullopt,
                         u"assets/icons/microsoft.svg"_s}};
    for (ElegantPopupItem& item : accounts.items) {
        item.selected = c.selectedAccounts().contains(item.value.toString());
    }
    accounts.onSelected = [later](const QVariant& value) {
        later([p = value.toString()](EmailInboxController& c) { c.toggleAccount(p); });
    };
    ListControlsDropdown attention;
    attention.label = c.wantsAttention() ? u"Wants attention"_s : u"Everything"_s;
    attention.items = {ElegantPopupItem{u"all"_s, u"Everything"_s},
                       ElegantPopupItem{u"needs"_s, u"Wants attention"_s}};
    attention.items[0].selected = !c.wantsAttention();
    attention.items[1].selected = c.wantsAttention();
    attention.onSelected = [later](const QVariant& value) {
        later([on = value.toString() == u"needs"_s](EmailInboxController& c) {
            c.setWantsAttention(on);
        });
    };
    if (m_controls) {
        m_controls->setFilters({accounts, attention});
        return;
    }
    ElegantListControls::Params params;
    params.filters = {accounts, attention};
    m_controls = new ElegantListControls(std::move(params));
}

QWidget* EmailsPage::buildLoading()
{
    using namespace EmailPagesParts;
    // The controls wait, hidden, for the content they belong to.
    if (m_controls) {
        m_controls->hide();
        m_controls->setParent(this);
    }
    QWidget* box = phaseColumn();
    // In an inset even without a gutter: the window may cross the expanded width while it shows.
    addInset(box, skeleton(6, false), 0, {}, true);
    m_loading = box;
    m_content = box;
    return box;
}

QWidget* EmailsPage::buildContent()
{
    using namespace EmailPagesParts;
    const EmailInboxController& c = *m_controller;
    QWidget* box = phaseColumn();
    auto* column = static_cast<QVBoxLayout*>(box->layout());
    m_content = box;
    rebuildControls();
    column->addWidget(m_controls);
    m_controls->show();
    if (!c.threads().isEmpty()) {
        for (const EmailThread& thread : c.threads()) {
            addInset(box, buildRow(thread));
        }
        if (c.nextCursor()) {
            if (c.isLoadingMore()) {
                auto* spin = new IndeterminateSpinner(18, 2);
                spin->setAccessibleName(u"Loading older mail"_s);
                addInset(box, spin, 0, Qt::AlignHCenter);
            } else {
                QPointer<EmailInboxController> controller = m_controller.get();
                auto* older = new TextActionButton(
                    u"Show older"_s, TextStyles::labelEmphasis, accent, [controller] {
                        if (controller) {
                            AsyncErrors::detach(controller->loadMore());
                        }
                    });
                older->setObjectName(u"show-older"_s);
                older->setAccessibleName(u"Show older"_s);
                addInset(box, older, 0, Qt::AlignHCenter);
            }
        }
        auto* note = new StyledTextLabel(
            u"Showing the last "_s + QString::number(c.hotWindowDays()) +
                u" days. Older mail stays in your email account — it just is not kept here."_s,
            TextStyles::caption, secondary);
        note->setObjectName(u"retention-note"_s);
        note->setAlignment(Qt::AlignHCenter);
        addInset(box, note);
    } else {
        ElegantEmptyState::Options empty;
        empty.icon = AppIcons::mail;
        if (c.hasFilters()) {
            empty.title = u"Nothing matches these filters"_s;
            empty.message = u"Try widening the filters above."_s;
        } else {
            empty.title = u"No emails here yet"_s;
            empty.message = u"Connect Gmail or Outlook and your mail from the last "_s +
                            QString::number(c.hotWindowDays()) + u" days will show up here."_s;
            auto* connect = new PrimaryButton(u"Connect an account"_s);
            connect->setOnPressed([push = m_env.push] { push(u"/settings/accounts"_s); });
            empty.action = connect;
        }
        addInset(box, new ElegantEmptyState(empty));
    }
    column->addStretch(1);
    return box;
}

QWidget* EmailsPage::buildRow(const EmailThread& thread)
{
    using namespace EmailPagesParts;
    auto* row =
        new DecoratedTapSurface(Qt::Horizontal, QMarginsF(12, 10, 12, 10), [](const QWidget*) {
            BoxDecoration d;
            d.radius = CornerRadii::all(8);
            return d;
        });
    row->setObjectName(u"email-row"_s);
    row->setAccessibleName(thread.displayFrom());
    row->box()->setSpacing(12);
    row->box()->addWidget(accountIcon(thread.platform, 22), 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* top = new QHBoxLayout;
    auto* from = new ClampedTextLabel(thread.displayFrom(),
                                      thread.needsAttention ? TextStyles::rowTitle.withWeight(700)
                                                            : TextStyles::rowTitle,
                                      primary, 1);
    from->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(from, 1);
    top->addWidget(
        new StyledTextLabel(EmailInboxController::relativeTime(thread.receivedAt, Timestamp::now()),
                            TextStyles::caption, secondary));
    text->addLayout(top);
    const QString subject = thread.subject.trimmed().isEmpty() ? u"(no subject)"_s : thread.subject;
    auto* subjectLabel = new ClampedTextLabel(subject, TextStyles::rowSubtitle, primary, 1);
    subjectLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    text->addWidget(subjectLabel);
    if (thread.snippet && !thread.snippet->trimmed().isEmpty()) {
        auto* snippet =
            new ClampedTextLabel(*thread.snippet, TextStyles::rowSubtitle, secondary, 1);
        snippet->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        text->addWidget(snippet);
    }
    QStringList tags;
    auto* tagRow = new QHBoxLayout;
    tagRow->setSpacing(10);
    if (thread.pendingActionId) {
        tagRow->addWidget(
            new StyledTextLabel(u"Reply ready for you"_s, TextStyles::captionEmphasis, accent));
    }
    if (thread.messageCount > 1) {
        tagRow->addWidget(new StyledTextLabel(QString::number(thread.messageCount) + u" messages"_s,
                                              TextStyles::caption, secondary));
    }
    if (thread.hasAttachments) {
        tagRow->addWidget(new StyledTextLabel(u"Attachment"_s, TextStyles::caption, secondary));
    }
    if (tagRow->count() > 0) {
        tagRow->addStretch(1);
        text->addLayout(tagRow);
    } else {
        delete tagRow;
    }
    row->box()->addLayout(text, 1);
    row->setOnTap([push = m_env.push, location = locationFor(thread)] { push(location); });
    return row;
}

EmailThreadPage::EmailThreadPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_controller(std::move(m_env.controller))
{
    using namespace EmailPagesParts;
    setObjectName(u"email-thread-page"_s);
    if (!m_env.push) {
        m_env.push = [](const QString& location) { NavigationSink::instance().push(location); };
    }
    m_frame = ScreenFrame::install(
        this, {.title = title(),
               .showBack = true,
               .states = {.loading = [] { return skeleton(3, true); },
                          .empty =
                              [] {
                                  return new StateCard(
                                      {.icon = AppIcons::mail,
                                       .title = u"This conversation is no longer here"_s,
                                       .message = u"It is still in your email account — older mail "
                                                  u"just is not kept on this page."_s},
                                      StateCardStyles::threadGone);
                              },
                          .content = [this] { return buildContent(); }},
               .scrolledStates = ScreenFrame::Params::ScrolledStates{{16, 12, 16, 24}, true}});
    PhaseSource phases;
    // A thread the service no longer has is the page's empty phase.
    phases.phase = [this] {
        const EmailThreadController::Phase phase = m_controller->phase();
        if (phase == EmailThreadController::Phase::missing) {
            return PageStates::Phase::empty;
        }
        return phase == EmailThreadController::Phase::loading ? PageStates::Phase::loading
                                                              : PageStates::Phase::content;
    };
    phases.rebuildContent = true;
    // The title is the thread's.
    phases.changed = [this] { m_frame->setTitle(title()); };
    m_frame->bind(m_controller.get(), std::move(phases));
    m_frame->refresh();
    m_controller->start();
}

EmailThreadPage::~EmailThreadPage()
{
    disconnect(m_controller.get(), nullptr, this, nullptr);
}

bool EmailThreadPage::isLoading() const
{
    return m_controller->isLoading();
}

const std::optional<EmailThreadDetail>& EmailThreadPage::detail() const
{
    return m_controller->detail();
}

QString EmailThreadPage::title() const
{
    const std::optional<EmailThreadDetail>& thread = detail();
    if (!thread || thread->subject.trimmed().isEmpty()) {
        return u"Email"_s;
    }
    return thread->subject;
}

QWidget* EmailThreadPage::buildContent()
{
    using namespace EmailPagesParts;
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    const Timestamp now = Timestamp::now();
    for (const EmailMessageItem& message : detail()->messages) {
        auto* block = new QWidget;
        block->setObjectName(u"email-message"_s);
        auto* lines = new QVBoxLayout(block);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        auto* top = new QHBoxLayout;
        auto* from = new ClampedTextLabel(message.displayFrom(), TextStyles::rowTitle, primary, 1);
        from->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        top->addWidget(from, 1);
        top->addWidget(
            new StyledTextLabel(EmailInboxController::formatWhen(message.receivedAt, now),
                                TextStyles::caption, secondary));
        lines->addLayout(top);
        if (!message.toAddresses.isEmpty()) {
            auto* to = new ClampedTextLabel(u"To "_s + message.toAddresses.join(u", "_s),
                                            TextStyles::caption, secondary, 1);
            to->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            lines->addWidget(to);
        }
        if (message.hasAttachments) {
            lines->addWidget(
                new StyledTextLabel(u"Has an attachment"_s, TextStyles::caption, secondary));
        }
        auto* body = new StyledTextLabel(message.bodyText, TextStyles::readingText, primary);
        body->setWordWrap(true);
        lines->addWidget(body);
        column->addWidget(block);
    }
    if (detail()->pendingActionId) {
        auto* banner = new DecoratedTapSurface(Qt::Horizontal, QMarginsF(16, 12, 16, 12),
                                               [](const QWidget* context) {
                                                   BoxDecoration d;
                                                   d.radius = CornerRadii::all(10);
                                                   d.fill = AppTheme::tokens(context).accentTint;
                                                   return d;
                                               });
        banner->setObjectName(u"draft-banner"_s);
        banner->box()->addWidget(new StyledTextLabel(u"A reply is drafted and waiting for you."_s,
                                                     TextStyles::cardText, primary),
                                 1);
        const QString location =
            u"/pending-action/"_s + UriComponents::encodePathComponent(*detail()->pendingActionId);
        auto* review = new TextActionButton(u"Review it"_s, TextStyles::labelEmphasis, accent,
                                            [push = m_env.push, location] { push(location); });
        review->setAccessibleName(u"Review it"_s);
        banner->box()->addWidget(review);
        column->addWidget(banner);
    }
    column->addStretch(1);
    return m_content;
}
