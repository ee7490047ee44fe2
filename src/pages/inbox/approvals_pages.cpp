#include "pages/inbox/approvals_pages.h"

#include "state/navigation_sink.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/common/widget_responsive.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/text_action_button.h"
#include "theme/zoom_scope.h"
#include "utils/text_controller.h"
#include "widgets/pending_action/pending_queue_view.h"

#include <QDesktopServices>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

PendingLensPage::PendingLensPage(Page page, Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_page(std::move(page))
    , m_env(std::move(environment))
{
    if (!m_env.push) {
        m_env.push = [](const QString& location) { NavigationSink::instance().push(location); };
    }
    if (!m_env.openExternal) {
        m_env.openExternal = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    }
    m_searchController = new TextController(QString(), this);
    connect(m_searchController, &TextController::textChanged, this, [this](const QString& text) {
        m_search = text;
        if (m_queue) {
            m_queue->setSearchQuery(text);
        }
    });

    auto* body = new QWidget;
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(12);
    // The queue lines up with the edges of the controls' card.
    auto* queueHolder = new QWidget;
    m_queueColumn = new QVBoxLayout(queueHolder);
    m_queueColumn->setContentsMargins(0, 0, 0, 0);
    m_body->addWidget(queueHolder, 1);
    rebuildControls();
    rebuildQueue();
    alignQueue();

    PageIntroCard::Params intro;
    intro.pageId = m_page.introId;
    intro.eyebrow = m_page.introEyebrow;
    intro.title = m_page.introTitle;
    intro.description = m_page.introText;
    // The queue view shows its own loading, empty and error states as it fetches its pages:
    // the body is the content only.
    ScreenFrame::install(this, {.title = m_page.title,
                                .intro = intro,
                                .showBack = true,
                                .fullWidth = true,
                                .states = {.content = [body] { return body; }}})
        ->states()
        ->showContent();
}

PendingLensPage::~PendingLensPage() = default;

const PendingLens& PendingLensPage::currentLens() const
{
    const auto found =
        std::find_if(m_page.lenses.begin(), m_page.lenses.end(),
                     [this](const PendingLens& lens) { return lens.id == m_page.lensId; });
    return found != m_page.lenses.end() ? *found : m_page.lenses.first();
}

void PendingLensPage::selectLens(const QString& id)
{
    if (id == m_page.lensId) {
        return;
    }
    const bool known = std::any_of(m_page.lenses.begin(), m_page.lenses.end(),
                                   [&id](const PendingLens& lens) { return lens.id == id; });
    if (!known) {
        return;
    }
    m_page.lensId = id;
    rebuildControls();
    rebuildQueue();
}

void PendingLensPage::rebuildControls()
{
    ListControlsDropdown pill;
    pill.label = currentLens().label;
    pill.icon = AppIcons::filter;
    for (const PendingLens& lens : m_page.lenses) {
        ElegantPopupItem item;
        item.value = lens.id;
        item.label = lens.label;
        item.selected = m_page.markSelected && lens.id == m_page.lensId;
        pill.items.append(item);
    }
    QPointer<PendingLensPage> self(this);
    pill.onSelected = [self](const QVariant& value) {
        if (self) {
            // After the menu has closed: the pick rebuilds the bar that holds the pill.
            QMetaObject::invokeMethod(
                self,
                [self, id = value.toString()] {
                    if (self) {
                        self->selectLens(id);
                    }
                },
                Qt::QueuedConnection);
        }
    };
    if (m_controls) {
        m_controls->setFilters({pill});
        return;
    }
    ElegantListControls::Params params;
    params.searchController = m_searchController;
    params.searchHint = m_page.searchHint;
    params.filters = {pill};
    if (m_page.decisionsLink) {
        auto* link = new TextActionButton(
            u"What sends on its own"_s, TextStyles::labelEmphasis,
            [](const QWidget* w) { return AppTheme::txtSecondary(w); },
            [push = m_env.push] { push(u"/decisions"_s); });
        link->setAccessibleName(u"What sends on its own"_s);
        params.actions = {link};
    }
    m_controls = new ElegantListControls(std::move(params));
    m_body->insertWidget(0, m_controls);
}

void PendingLensPage::rebuildQueue()
{
    const PendingLens& lens = currentLens();
    PendingQueueView::Inputs inputs;
    inputs.scope = lens.scope;
    inputs.emptyTitle = lens.emptyTitle;
    inputs.emptyMessage = lens.emptyMessage;
    inputs.searchQuery = m_search;
    inputs.push = m_env.push;
    inputs.openExternal = m_env.openExternal;
    auto* queue = new PendingQueueView(std::move(inputs));
    queue->setObjectName(u"queue-"_s + lens.scope.key());
    if (m_queue) {
        m_queueColumn->replaceWidget(m_queue, queue);
        m_queue->deleteLater();
        m_queue->hide();
    } else {
        m_queueColumn->addWidget(queue, 1);
    }
    m_queue = queue;
}

void PendingLensPage::alignQueue()
{
    const int gutter = WidgetResponsive::isExpanded(this)
                           ? ZoomScope::pxi(this, ElegantListControls::kCardGutter)
                           : 0;
    m_queueColumn->setContentsMargins(gutter, 0, gutter, 0);
}

void PendingLensPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    alignQueue();
}

ApprovalsPage::ApprovalsPage(const std::optional<QString>& lens, Environment environment,
                             QWidget* parent)
    : PendingLensPage(
          Page{u"Awaiting your approval"_s, u"inbox.approvals"_s, u"What needs"_s,
               u"your yes or no"_s,
               u"Drafts and actions I have ready but will not send until you say so. Approve, "
               u"edit, or reject — nothing here goes out on its own."_s,
               u"Search approvals"_s, approvalsLenses(), approvalsLensIdFor(lens), true, true},
          std::move(environment), parent)
{
    setObjectName(u"approvals-page"_s);
}

AmplifyPage::AmplifyPage(Environment environment, QWidget* parent)
    : PendingLensPage(
          Page{u"Requests to amplify"_s, u"inbox.amplify"_s, u"Who wants"_s, u"your reach"_s,
               u"When someone you work with wants their post shared from your accounts, the "
               u"request lands here. Nothing posts under your name until you approve it."_s,
               u"Search requests"_s, amplifyLenses(), u"open"_s, false, false},
          std::move(environment), parent)
{
    setObjectName(u"amplify-page"_s);
}
