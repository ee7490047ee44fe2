#include "services/app_wide/ui_bridge.h"

#include "services/net/logged_call.h"
#include "utils/console.h"
#include "utils/log_categories.h"
#include "utils/settled.h"

#include <exception>

namespace {

QString failureText(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

RestCall::FailureLine uiFailure(const QString& text)
{
    return RestCall::FailureLine{&lcUi(), text, failureText}.atDebugLevel();
}

} // namespace

UiBridge& UiBridge::instance()
{
    static UiBridge bridge;
    return bridge;
}

void UiBridge::install(Handlers handlers)
{
    m_handlers = std::move(handlers);
}

void UiBridge::uninstall()
{
    m_handlers = {};
}

bool UiBridge::isRootMounted() const
{
    if (!m_handlers.isRootMounted) {
        return false;
    }
    try {
        return m_handlers.isRootMounted();
    } catch (...) {
        return false;
    }
}

void UiBridge::showToast(const Toast& toast) const
{
    if (!isRootMounted() || !m_handlers.showToast) {
        debugPrint(lcUi(),
                   QStringLiteral("[UiBridge] toast dropped (no root): %1").arg(toast.title));
        return;
    }
    if (const std::exception_ptr failure = failureOf([&] { m_handlers.showToast(toast); })) {
        debugPrint(lcUi(), QStringLiteral("[UiBridge] toast failed: ") + failureText(failure));
    }
}

QCoro::Task<void> UiBridge::navigate(QString location) const
{
    if (!isRootMounted() || !m_handlers.navigate) {
        debugPrint(lcUi(), QStringLiteral("[UiBridge] navigation dropped (no root): ") + location);
        co_return;
    }
    auto navigating = RestCall::orNothing(RestCall::guarded(
        uiFailure(QStringLiteral("[UiBridge] navigation failed: ")),
        [navigate = m_handlers.navigate, location] { return navigate(location); }));
    co_await std::move(navigating);
}

QCoro::Task<std::optional<int>> UiBridge::choose(ChoiceDialog dialog) const
{
    if (!isRootMounted() || !m_handlers.choose) {
        debugPrint(lcUi(), QStringLiteral("[UiBridge] dialog dropped (no root): ") + dialog.title);
        co_return std::nullopt;
    }
    auto choosing = RestCall::orElse(
        RestCall::guarded(uiFailure(QStringLiteral("[UiBridge] dialog failed: ")),
                          [choose = m_handlers.choose, dialog] { return choose(dialog); }),
        std::optional<int>());
    co_return co_await std::move(choosing);
}

bool UiBridge::openExternal(const QUrl& url) const
{
    if (!m_handlers.openExternal) {
        return false;
    }
    try {
        return m_handlers.openExternal(url);
    } catch (...) {
        return false;
    }
}
