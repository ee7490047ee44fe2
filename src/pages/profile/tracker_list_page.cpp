#include "pages/profile/tracker_list_page.h"

#include "models/tracked_item_text.h"
#include "pages/profile/cards/social_profile_card.h"
#include "pages/profile/tracked_page_detail_page.h"
#include "pages/profile/tracker_form_page.h"
#include "services/net/translate_error.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/provider_icons.h"
#include "theme/text_styles.h"
#include "theme/ui/kit/state_parts.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/pagination/tracker_item_skeleton.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/shell/shell_navigator.h"
#include "theme/ui/toasts.h"
#include "state/navigation_sink.h"
#include "utils/async_errors.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"
#include "widgets/pagination/paginated_list_view.h"

#include <QUrl>
#include <QVBoxLayout>

namespace TrackerListParts {

QString quoted(const QString& name)
{
    return QStringLiteral("\"") + name + QStringLiteral("\"");
}

// The empty list of `type`: its mark (the provider's logo where it has one) over "No <type>
// tracked" and a hint.
QWidget* emptyState(const QString& type)
{
    const std::optional<QString> asset = providerIconAsset(type);
    auto* card = new StateCard(
        {.icon = type == QLatin1String("news") ? AppIcons::newspaper : AppIcons::circleDot,
         .title = QStringLiteral("No ") + type + QStringLiteral(" tracked"),
         .message = QStringLiteral("Start tracking ") + type +
                    QStringLiteral(" accounts to see them here"),
         .messageName = QStringLiteral("trackerEmptyText"),
         .iconAsset = asset.value_or(QString()),
         .iconName = asset ? QStringLiteral("trackerEmptyGlyph") : QString(),
         .titleName = QStringLiteral("trackerEmptyTitle")},
        StateCardStyles::trackerEmpty);
    card->setObjectName(QStringLiteral("trackerEmpty"));
    return card;
}

} // namespace TrackerListParts

TrackerListPage::TrackerListPage(QString type, Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_type(std::move(type))
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("TrackerListPage"));
    if (!m_env.openDetail) {
        m_env.openDetail = [lookup = m_env.screenContext](QWidget* context, QString type,
                                                          JsonObject record) {
            if (RouterNavigator* navigator = shellNavigatorOf(context)) {
                navigator->push({new TrackedPageDetailPage(
                    type, std::move(record), lookup, QStringLiteral("/profile/track/") + type)});
            }
        };
    }
    m_listSlot = new QWidget;
    auto* slot = new QVBoxLayout(m_listSlot);
    slot->setContentsMargins(0, 0, 0, 0);

    QWidget* listSlot = m_listSlot;
    ScreenFrame* frame = ScreenFrame::install(
        this, {.title = titleFor(m_type),
               .showBack = true,
               .fullWidth = true,
               .actions = {{.icon = AppIcons::plus,
                            .tooltip = QStringLiteral("Add ") + m_type,
                            .accessibleName = QStringLiteral("Add ") + m_type,
                            .onPressed = [this] { AsyncErrors::detach(add()); },
                            .objectName = QStringLiteral("trackerAdd")}},
               .states = {.content = [listSlot] { return listSlot; }}});
    frame->states()->showContent();
    rebuildList();
}

TrackerListPage::~TrackerListPage() = default;

void TrackerListPage::open(const QString& type)
{
    NavigationSink::instance().push(QStringLiteral("/profile/track/") +
                                    QString::fromLatin1(QUrl::toPercentEncoding(type)));
}

QString TrackerListPage::titleFor(const QString& type)
{
    return TrackedItemText::listTitle(type);
}

PaginatedListView<JsonObject>* TrackerListPage::list() const
{
    return static_cast<PaginatedListView<JsonObject>*>(m_list.data());
}

void TrackerListPage::rebuildList()
{
    if (m_list) {
        m_list->hide();
        m_list->deleteLater();
    }
    QPointer<TrackerListPage> self(this);
    PaginatedListView<JsonObject>::Options options;
    options.fetchPage = [fetch = m_env.fetchPage, type = m_type](
                            PaginationParams params) -> QCoro::Task<PaginatedResponse<JsonObject>> {
        if (!fetch) {
            co_return PaginatedResponse<JsonObject>{};
        }
        co_return co_await fetch(params, type);
    };
    options.itemBuilder = [self](QWidget*, const JsonObject& record, int) -> QWidget* {
        if (!self) {
            return nullptr;
        }
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(16, 6, 16, 6);
        column->addWidget(self->buildCard(record));
        return box;
    };
    options.common.emptyState = TrackerListParts::emptyState(m_type);
    options.common.skeletonBuilder = [] { return new TrackerItemSkeleton; };
    options.common.skeletonCount = 5;
    options.common.padding = QMarginsF(0, 16, 0, 24);
    options.common.loadMoreThreshold = kLoadMoreThreshold;
    options.common.pageSize = kPageSize;
    auto* list = new PaginatedListView<JsonObject>(std::move(options));
    list->setObjectName(QStringLiteral("trackerList"));
    list->setProperty("reloadKey", m_reloadKey);
    m_list = list;
    m_listSlot->layout()->addWidget(list);
}

QWidget* TrackerListPage::buildCard(const JsonObject& record)
{
    QPointer<TrackerListPage> self(this);
    auto remove = [self, record] {
        if (self) {
            AsyncErrors::detach(self->remove(record));
        }
    };
    const std::optional<TrackedItemText::SocialPlatform> platform =
        TrackedItemText::socialPlatformFor(m_type);
    if (!platform) {
        return new NewsCard(record, std::move(remove));
    }
    SocialProfileCard::Options options;
    options.profile = record;
    options.platform = *platform;
    options.onRemove = std::move(remove);
    if (m_type == QLatin1String("facebook") || m_type == QLatin1String("instagram")) {
        options.onTap = [self, record] {
            if (self) {
                self->openRecord(record);
            }
        };
    }
    return new SocialProfileCard(std::move(options));
}

QCoro::Task<void> TrackerListPage::add()
{
    if (!m_env.openAddForm) {
        co_return;
    }
    QPointer<TrackerListPage> self(this);
    const bool added = co_await m_env.openAddForm(this, m_type);
    if (!self || !added) {
        co_return;
    }
    ++self->m_reloadKey;
    self->rebuildList();
}

void TrackerListPage::openRecord(const JsonObject& record)
{
    if (m_type == QLatin1String("facebook") || m_type == QLatin1String("instagram")) {
        m_env.openDetail(this, m_type, record);
    }
}

QCoro::Task<void> TrackerListPage::remove(JsonObject record)
{
    using namespace TrackerListParts;
    const QString name = TrackedItemText::itemName(record);
    const QString id = TrackedItemText::itemId(record);
    if (id.isEmpty() || !m_env.removeItem) {
        // A record without an id would address the whole collection: nothing is sent.
        consolePrint(lcConnectors(),
                     QStringLiteral("[TrackerListPage] refused to remove a record without an id"));
        showError(this, QStringLiteral("Failed to remove ") + quoted(name),
                  QStringLiteral("This item can't be removed right now."));
        co_return;
    }
    QPointer<TrackerListPage> self(this);
    ElegantConfirmOptions options;
    options.body = QStringLiteral("Remove ") + quoted(name) + QStringLiteral(" from tracking?");
    options.destructive = true;
    const std::optional<bool> answer = co_await showElegantConfirm(
        this, QStringLiteral("Remove tracker"), QStringLiteral("Remove"), std::move(options));
    if (!self || answer != std::optional<bool>(true)) {
        co_return;
    }
    auto removing =
        settle([remove = m_env.removeItem, id, type = m_type] { return remove(id, type); });
    const std::exception_ptr error = (co_await std::move(removing)).failure;
    if (!self) {
        co_return;
    }
    if (error) {
        showError(self, QStringLiteral("Failed to remove ") + quoted(name),
                  friendlyErrorMessage(error));
        co_return;
    }
    showSuccess(self, QStringLiteral("Removed ") + quoted(name) + QStringLiteral(" from tracking"));
    ++self->m_reloadKey;
    self->rebuildList();
}
