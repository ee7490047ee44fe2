#include "widgets/pending_action/pending_queue_view.h"

#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/pagination/loading_indicator.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/toasts.h"
#include "utils/async_errors.h"
#include "widgets/pending_action/pending_action_review_list.h"

#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

PendingQueueView::PendingQueueView(Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("pendingQueueView"));
    m_controller = std::make_unique<PendingQueueController>(m_inputs.scope);
    m_controller->setSearchQuery(m_inputs.searchQuery);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget;
    layout->addWidget(m_stack);

    m_loading = new QWidget;
    m_loading->setObjectName(QStringLiteral("pendingQueueLoading"));
    m_loading->setAccessibleName(QStringLiteral("Loading"));
    auto* loadingLayout = new QVBoxLayout(m_loading);
    loadingLayout->addStretch(1);
    loadingLayout->addWidget(new LoadingIndicator(32, 3), 0, Qt::AlignHCenter);
    loadingLayout->addStretch(1);
    m_stack->addWidget(m_loading);

    QPointer<PendingQueueController> controller(m_controller.get());
    const auto refresh = [controller]() -> QCoro::Task<void> {
        if (controller) {
            co_await controller->fetch(true);
        }
    };

    PendingActionReviewList::Inputs listInputs;
    listInputs.onRefresh = refresh;
    listInputs.onRemoved = [controller](const QString& id) {
        if (controller) {
            controller->removeItem(id);
        }
    };
    listInputs.onLoadMore = [controller] {
        if (controller) {
            controller->loadMore();
        }
    };
    listInputs.push = m_inputs.push;
    listInputs.openExternal = m_inputs.openExternal;
    m_list = new PendingActionReviewList(std::move(listInputs));
    m_stack->addWidget(m_list);

    m_empty = new LazyListView;
    m_empty->setObjectName(QStringLiteral("pendingQueueEmpty"));
    m_empty->setPadding(QMarginsF(0, 24, 0, 24));
    m_empty->setRowBuilder(
        [this](int) { return messageState(m_emptyTitle, m_emptyMessage, false); });
    m_empty->setOnRefresh(refresh);
    m_stack->addWidget(m_empty);

    connect(m_controller.get(), &PendingQueueController::changed, this, [this] { rebuild(); });
    connect(m_controller.get(), &PendingQueueController::loadMoreFailed, this, [this] {
        showToast(this, QString::fromLatin1(PendingQueueController::kLoadMoreFailed), {},
                  ToastVariant::info, std::chrono::seconds(4));
    });
    rebuild();
    AsyncErrors::detach(m_controller->fetch(true));
}

PendingQueueView::~PendingQueueView() = default;

void PendingQueueView::setSearchQuery(const QString& query)
{
    m_controller->setSearchQuery(query);
}

QWidget* PendingQueueView::currentState() const
{
    return m_stack->currentWidget();
}

QWidget* PendingQueueView::messageState(const QString& title, const QString& message,
                                        bool withRetry)
{
    ElegantEmptyState::Options options;
    options.icon = AppIcons::checkCircle;
    options.title = title;
    options.message = message;
    if (withRetry) {
        QPointer<PendingQueueController> controller(m_controller.get());
        auto* retry = new PrimaryButton(QStringLiteral("Try again"), [controller] {
            if (controller) {
                AsyncErrors::detach(controller->fetch(true));
            }
        });
        retry->setObjectName(QStringLiteral("pendingQueueRetry"));
        retry->setAccessibleName(QStringLiteral("Try again"));
        options.action = retry;
    }
    auto* state = new ElegantEmptyState(options);
    state->setObjectName(QStringLiteral("pendingQueueMessage"));
    return state;
}

void PendingQueueView::rebuild()
{
    const PendingQueueController& c = *m_controller;
    if (c.isLoading()) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    if (c.error()) {
        QWidget* error = messageState(*c.error(), QStringLiteral("Pull down to try again."), true);
        if (m_error) {
            m_stack->removeWidget(m_error);
            m_error->deleteLater();
        }
        m_error = new QWidget;
        m_error->setObjectName(QStringLiteral("pendingQueueError"));
        auto* layout = new QVBoxLayout(m_error);
        layout->setContentsMargins(0, 24, 0, 0);
        layout->addWidget(error);
        layout->addStretch(1);
        m_stack->addWidget(m_error);
        m_stack->setCurrentWidget(m_error);
        return;
    }
    const QList<nlohmann::ordered_json> visible = c.visible();
    if (!visible.isEmpty()) {
        m_list->setItems(visible, c.hasMore());
        m_stack->setCurrentWidget(m_list);
        return;
    }
    m_list->setItems({}, false);
    if (!c.searchQuery().trimmed().isEmpty()) {
        m_emptyTitle = QStringLiteral("Nothing matches your search");
        m_emptyMessage = QStringLiteral("Try a different word, or clear the search.");
    } else {
        m_emptyTitle = m_inputs.emptyTitle;
        m_emptyMessage = m_inputs.emptyMessage;
    }
    m_empty->resetRows(1);
    m_stack->setCurrentWidget(m_empty);
}
