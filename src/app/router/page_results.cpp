#include "app/router/page_results.h"

#include "state/navigation_sink.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/shell/shell_navigator.h"
#include "utils/page_pop_value.h"

#include <qcorosignal.h>

namespace PageResultsDetail {

PageLeaveWatch::PageLeaveWatch(RouterNavigator* navigator, QWidget* page)
    : m_navigator(navigator)
    , m_page(page)
{
    connect(navigator, &RouterNavigator::stackChanged, this, &PageLeaveWatch::check);
    connect(navigator, &QObject::destroyed, this, [this] { end(std::nullopt); });
    connect(page, &QObject::destroyed, this, [this] { end(std::nullopt); });
}

void PageLeaveWatch::check()
{
    if (m_ended || !m_navigator || !m_page) {
        return;
    }
    if (!m_navigator->widgets().contains(m_page.data())) {
        end(PagePopValue::of(m_page.data()));
    }
}

void PageLeaveWatch::end(std::optional<QVariant> value)
{
    if (m_ended) {
        return;
    }
    m_ended = true;
    m_value = std::move(value);
    Q_EMIT ended();
}

} // namespace PageResultsDetail

namespace {

QCoro::Task<std::optional<QVariant>> pageResultsAwait(RouterNavigator* navigator, QWidget* page)
{
    auto* watch = new PageResultsDetail::PageLeaveWatch(navigator, page);
    const QPointer<PageResultsDetail::PageLeaveWatch> guard(watch);
    if (!watch->hasEnded()) {
        co_await qCoro(watch, &PageResultsDetail::PageLeaveWatch::ended);
    }
    std::optional<QVariant> value = guard ? guard->value() : std::nullopt;
    if (guard) {
        // Resumed from inside its signal: deleted once that has returned.
        guard->deleteLater();
    }
    co_return value;
}

} // namespace

QCoro::Task<std::optional<QVariant>> pushPageForResult(QWidget* context, QWidget* page)
{
    RouterNavigator* navigator = shellNavigatorOf(context);
    if (!navigator) {
        delete page;
        co_return std::nullopt;
    }
    navigator->push({page});
    auto waiting = pageResultsAwait(navigator, page);
    co_return co_await std::move(waiting);
}

QCoro::Task<std::optional<QVariant>> pushLocationForResult(QWidget* context, QString location)
{
    RouterNavigator* navigator = shellNavigatorOf(context);
    if (!navigator) {
        co_return std::nullopt;
    }
    const QPointer<QWidget> before = navigator->topWidget();
    NavigationSink::instance().push(location);
    QWidget* page = navigator->topWidget();
    if (!page || page == before.data()) {
        co_return std::nullopt;
    }
    auto waiting = pageResultsAwait(navigator, page);
    co_return co_await std::move(waiting);
}

QCoro::Task<std::optional<QVariant>> pushOntoForResult(QPointer<RouterNavigator> navigator,
                                                       std::function<void()> push)
{
    if (!navigator) {
        co_return std::nullopt;
    }
    const QPointer<QWidget> before = navigator->topWidget();
    push();
    if (!navigator) {
        co_return std::nullopt;
    }
    QWidget* page = navigator->topWidget();
    if (!page || page == before.data()) {
        co_return std::nullopt;
    }
    auto waiting = pageResultsAwait(navigator, page);
    co_return co_await std::move(waiting);
}
