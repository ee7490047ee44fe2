#include "pages/settings/connector_routes.h"

#include "pages/settings/connectors/setup_wizard_frame.h"
#include "theme/ui/shell/router_navigator.h"
#include "theme/ui/shell/shell_navigator.h"
#include "utils/async_errors.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <QCoreApplication>
#include <QTimer>

#include <coroutine>

#include <memory>

namespace ConnectorRoutesDetail {

constexpr const char* kRouteNameProperty = "keldConnectorRouteName";

bool onStack(const RouterNavigator* navigator, const QWidget* page)
{
    return navigator && page && navigator->widgets().contains(const_cast<QWidget*>(page));
}

// Resumes its coroutine once, on a later turn of the event loop, when the page has left the
// navigator's stack, was destroyed, or the navigator was. (A signal awaiter could resume twice
// when the stack changes twice in a row, as when several routes are closed at once.)
struct PageLeft {
    QPointer<RouterNavigator> navigator;
    QPointer<QWidget> page;

    [[nodiscard]] bool await_ready() const { return !onStack(navigator, page); }

    void await_suspend(std::coroutine_handle<> handle) const
    {
        auto* watch = new QObject;
        auto fired = std::make_shared<bool>(false);
        const auto finish = [watch, handle, fired] {
            if (*fired) {
                return;
            }
            *fired = true;
            watch->deleteLater();
            QTimer::singleShot(0, QCoreApplication::instance(), [handle] { handle.resume(); });
        };
        const QPointer<RouterNavigator> navigatorGuard = navigator;
        const QPointer<QWidget> pageGuard = page;
        QObject::connect(navigator, &RouterNavigator::stackChanged, watch,
                         [navigatorGuard, pageGuard, finish] {
                             if (!onStack(navigatorGuard, pageGuard)) {
                                 finish();
                             }
                         });
        QObject::connect(navigator, &QObject::destroyed, watch, finish);
        QObject::connect(page, &QObject::destroyed, watch, finish);
    }

    void await_resume() const {}
};

QCoro::Task<void> pushIgnoringResult(QWidget* context, QWidget* page,
                                     std::optional<QString> routeName)
{
    QCoro::Task<std::optional<bool>> pushed =
        ConnectorRoutes::push(context, page, std::move(routeName));
    co_await pushed;
}

} // namespace ConnectorRoutesDetail

namespace ConnectorRoutes {

QString routeNameOf(const QWidget* page)
{
    return page ? page->property(ConnectorRoutesDetail::kRouteNameProperty).toString() : QString();
}

bool isNotWizard(const QWidget* page)
{
    return !routeNameOf(page).startsWith(QLatin1String("wizard:"));
}

QCoro::Task<std::optional<bool>> push(QWidget* context, QWidget* page,
                                      std::optional<QString> routeName)
{
    QPointer<RouterNavigator> navigator(shellNavigatorOf(context));
    if (!navigator) {
        delete page;
        co_return std::nullopt;
    }
    if (routeName) {
        page->setProperty(ConnectorRoutesDetail::kRouteNameProperty, *routeName);
    }
    // Read when the wizard's done step closes it: the page may be gone by the time it leaves.
    auto result = std::make_shared<std::optional<bool>>();
    if (auto* wizard = qobject_cast<SetupWizardFrame*>(page)) {
        QObject::connect(wizard, &SetupWizardFrame::finished, wizard,
                         [result](bool value) { *result = value; });
    }
    QPointer<QWidget> watched(page);
    navigator->push({page});
    const ConnectorRoutesDetail::PageLeft left{navigator, watched};
    co_await left;
    co_return *result;
}

void open(QWidget* context, QWidget* page, std::optional<QString> routeName)
{
    AsyncErrors::detach(
        ConnectorRoutesDetail::pushIgnoringResult(context, page, std::move(routeName)));
}

void popWizardRoutes(const QWidget* context)
{
    RouterNavigator* navigator = RouterNavigator::nearestOf(context);
    if (!navigator) {
        navigator = shellNavigatorOf(context);
    }
    while (navigator && navigator->canPop() && !isNotWizard(navigator->topWidget())) {
        navigator->pop();
    }
}

} // namespace ConnectorRoutes
