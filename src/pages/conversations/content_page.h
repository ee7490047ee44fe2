#pragma once

#include "models/conversation.h"
#include "models/paginated_response.h"
#include "models/pagination_params.h"

#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>

template <class T> class PaginatedListView;

// "Content": the user's conversations with the assistant in the service's order, 20 a page,
// the next page asked for once the list is scrolled past 80 %, each a ConversationCard that
// opens the conversation's page on top of the list.
class ContentPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 20;
    static constexpr double kLoadMoreThreshold = 0.8;
    static constexpr int kSkeletonRows = 5;

    struct Environment {
        // The conversations of one page (the route builder asks the service); none without it.
        std::function<QCoro::Task<PaginatedResponse<Conversation>>(PaginationParams)> fetchPage;
        // Default: NavigationSink::push.
        std::function<void(const QString& location)> push;
    };

    explicit ContentPage(Environment environment = {}, QWidget* parent = nullptr);

    [[nodiscard]] PaginatedListView<Conversation>* list() const { return m_list; }

private:
    Environment m_env;
    PaginatedListView<Conversation>* m_list = nullptr;
};
