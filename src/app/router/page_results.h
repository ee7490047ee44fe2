#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class RouterNavigator;

// Pushing a page and waiting for the value it pops with (PagePopValue, utils/page_pop_value.h).
// Each completes once the page has left its page stack: with the page's value, or with nothing
// when it left without one, was destroyed on the stack, or its navigator went away. UI thread.

// Pushes `page` (taken over) onto the shell navigator around `context`; nothing at once, and the
// page deleted, when there is no navigator.
[[nodiscard]] QCoro::Task<std::optional<QVariant>> pushPageForResult(QWidget* context,
                                                                     QWidget* page);
// Pushes the router's page for `location` (NavigationSink::push) and waits for the page that
// lands on top of the shell navigator around `context`; nothing at once when no page landed there.
[[nodiscard]] QCoro::Task<std::optional<QVariant>> pushLocationForResult(QWidget* context,
                                                                         QString location);

// Runs `push` and waits for the page that lands on top of `navigator`; nothing at once when no
// page landed there or there is no navigator.
[[nodiscard]] QCoro::Task<std::optional<QVariant>>
pushOntoForResult(QPointer<RouterNavigator> navigator, std::function<void()> push);

namespace PageResultsDetail {

// Watches one page on one navigator and announces, once, when the page has left it.
class PageLeaveWatch final : public QObject {
    Q_OBJECT
public:
    PageLeaveWatch(RouterNavigator* navigator, QWidget* page);

    [[nodiscard]] bool hasEnded() const { return m_ended; }
    [[nodiscard]] const std::optional<QVariant>& value() const { return m_value; }

Q_SIGNALS:
    void ended();

private:
    void check();
    void end(std::optional<QVariant> value);

    QPointer<RouterNavigator> m_navigator;
    QPointer<QWidget> m_page;
    std::optional<QVariant> m_value;
    bool m_ended = false;
};

} // namespace PageResultsDetail
