#include "services/ui_bridge.h"

#include "utils/console.h"
#include "utils/log_categories.h"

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
        debugPrint(lcUi(), QStringLiteral("[UiBridge] toast dropped (no root): %1").arg(toast.title));
        return;
    }
    try {
        m_handlers.showToast(toast);
    } catch (...) {
        debugPrint(lcUi(), QStringLiteral("[UiBridge] toast failed: ") +
                               failureText(std::current_exception()));
    }
}

QCoro::Task<void> UiBridge::navigate(QString location) const
{
    if (!isRootMounted() || !m_handlers.navigate) {
        debugPrint(lcUi(), QStringLiteral("[UiBridge] navigation dropped (no root): ") + location);
        co_return;
    }
    std::exception_ptr failure;
    try {
        co_await m_handlers.navigate(location);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        debugPrint(lcUi(), QStringLiteral("[UiBridge] navigation failed: ") + failureText(failure));
    }
}

QCoro::Task<std::optional<int>> UiBridge::choose(ChoiceDialog dialog) const
{
    if (!isRootMounted() || !m_handlers.choose) {
        debugPrint(lcUi(), QStringLiteral("[UiBridge] dialog dropped (no root): ") + dialog.title);
        co_return std::nullopt;
    }
    std::optional<int> answer;
    try {
        answer = co_await m_handlers.choose(dialog);
    } catch (...) {
        debugPrint(lcUi(), QStringLiteral("[UiBridge] dialog failed: ") +
                               failureText(std::current_exception()));
        answer.reset();
    }
    co_return std::optional<int>(answer);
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
