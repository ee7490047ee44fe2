#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "utils/settled.h"

#include <qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

class ElegantRoute;
class QWidget;

// One blocking loading notice: a card of at most 320 with a spinning loader and the message,
// over the dimmed barrier; neither Escape nor a tap outside closes it. Counts as an open modal
// from when its dialog opens until that dialog has closed.
//
// created → showing → closed → disposed. The dialog's content is built on the next turn of the
// event loop after show(): a dismiss() that arrives before that is kept and carried out once it
// is built, so a task that ends at once leaves nothing on screen. A second show() while showing,
// or any show() once disposed, does nothing. Interface thread only.
class ElegantLoadingController final : public QObject {
    Q_OBJECT
public:
    ElegantLoadingController(QWidget* context, QString message, QObject* parent = nullptr);
    ~ElegantLoadingController() override;

    // Opens the notice and completes when it has closed (at once when already showing, disposed
    // or when there is no window to open it on).
    QCoro::Task<void> show();
    // Closes the notice; kept until the dialog is built when it is not yet.
    void dismiss();
    // Once only; later calls (and a later show) do nothing.
    void dispose();

    // The message; the notice follows changes while it is up.
    void setMessage(const QString& message);
    [[nodiscard]] QString message() const { return m_message; }

    [[nodiscard]] bool isShowing() const { return m_showing; }
    [[nodiscard]] bool isDismissPending() const { return m_dismissPending; }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }
    // The built dialog content, null until built and after it closed.
    [[nodiscard]] QWidget* dialog() const;

Q_SIGNALS:
    void messageChanged(const QString& message);
    // The notice has closed (show() is about to complete).
    void closed();

private:
    void build();

    QPointer<QWidget> m_context;
    QString m_message;
    QPointer<ElegantRoute> m_route;
    QPointer<QWidget> m_dialog;
    bool m_showing = false;
    bool m_dismissPending = false;
    bool m_disposed = false;
};

namespace ElegantLoading {
// The parts of withElegantLoading that need no template: starting the notice, and dismissing
// and disposing it (the controller deletes itself later).
[[nodiscard]] ElegantLoadingController* begin(QWidget* context, const QString& message);
void end(ElegantLoadingController* controller);
} // namespace ElegantLoading

// Shows the loading notice while `task` (a callable returning a QCoro::Task) runs, then returns
// its result, or rethrows its error unchanged after closing the notice.
template <typename Fn, typename TaskT = std::invoke_result_t<Fn&>>
TaskT withElegantLoading(QWidget* context, QString message, Fn task)
{
    using T = typename TaskT::value_type;
    ElegantLoadingController* controller = ElegantLoading::begin(context, message);
    auto running = settle(std::move(task));
    auto settled = co_await std::move(running);
    ElegantLoading::end(controller);
    if (settled.failure) {
        std::rethrow_exception(settled.failure);
    }
    if constexpr (!std::is_void_v<T>) {
        co_return std::move(*settled.value);
    }
}
