#include "pages/conversations/content_page.h"

#include "state/navigation_sink.h"
#include "theme/app_icons.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/pagination/shimmer_list_item.h"
#include "theme/ui/shell/screen_frame.h"
#include "widgets/conversations/conversation_card.h"
#include "widgets/pagination/paginated_list_view.h"

using namespace Qt::Literals::StringLiterals;

ContentPage::ContentPage(Environment environment, QWidget* parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(u"content-page"_s);
    if (!m_env.push) {
        m_env.push = [](const QString& location) { NavigationSink::instance().push(location); };
    }

    PaginatedListView<Conversation>::Options options;
    options.fetchPage = m_env.fetchPage;
    const auto push = m_env.push;
    options.itemBuilder = [push](QWidget*, const Conversation& conversation, int) -> QWidget* {
        const QString location = ConversationCard::locationOf(conversation);
        return new ConversationCard(conversation, [push, location] { push(location); });
    };
    options.common.pageSize = kPageSize;
    options.common.loadMoreThreshold = kLoadMoreThreshold;
    options.common.skeletonCount = kSkeletonRows;
    options.common.skeletonBuilder = [] {
        return new ShimmerListItem(72, QMarginsF(16, 12, 16, 12), true, 2);
    };
    ElegantEmptyState::Options empty;
    empty.icon = AppIcons::messageCircle;
    empty.title = u"No conversations yet"_s;
    empty.message = u"Start a new conversation to see it here."_s;
    options.common.emptyState = new ElegantEmptyState(empty);
    m_list = new PaginatedListView<Conversation>(std::move(options));

    // The list shows its own loading, empty and error rows as it fetches its pages: the body is
    // the content only.
    ScreenFrame::install(this, {.title = u"Content"_s,
                                .showBack = true,
                                .states = {.content = [list = m_list] { return list; }}})
        ->states()
        ->showContent();
}
