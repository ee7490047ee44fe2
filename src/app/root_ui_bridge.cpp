#include "app/root_ui_bridge.h"

#include "app/app_router.h"
#include "app/my_app.h"
#include "services/ui_bridge.h"
#include "theme/ui/toasts.h"
#include "utils/shared_result.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>


namespace {

// A free coroutine, not the handler lambda itself: the handler may be replaced while a dialog
// is open, and a suspended lambda coroutine must not outlive its closure.
QCoro::Task<std::optional<int>> chooseModal(QPointer<MyApp> root, UiBridge::ChoiceDialog dialog)
{
    if (!root) {
        co_return std::nullopt;
    }
    auto* box = new QMessageBox(root->window());
    box->setWindowModality(Qt::WindowModal);
    box->setWindowTitle(dialog.title);
    box->setText(dialog.title);
    box->setInformativeText(dialog.text);
    if (dialog.icon == QLatin1String("warning")) {
        box->setIcon(QMessageBox::Warning);
    }
    QList<QAbstractButton*> buttons;
    for (const auto& label : dialog.actions) {
        // Action roles only: Escape and the title bar cannot dismiss the box.
        buttons.append(box->addButton(label, QMessageBox::ActionRole));
    }
    // Completed by the answer, or with nothing when the root (and the box with it) goes away.
    SharedResult<std::optional<int>> answer;
    QObject::connect(box, &QMessageBox::finished, box, [answer, box, buttons]() mutable {
        const auto index = buttons.indexOf(box->clickedButton());
        answer.complete(index < 0 ? std::nullopt : std::optional<int>(static_cast<int>(index)));
        box->deleteLater();
    });
    QObject::connect(box, &QObject::destroyed, [answer]() mutable { answer.complete(std::nullopt); });
    box->open();
    const std::optional<int> chosen = co_await answer.wait();
    co_return chosen;
}

} // namespace

void RootUiBridge::install(MyApp* root)
{
    const QPointer<MyApp> app(root);
    UiBridge::instance().install({
        [app] { return app && app->window()->isVisible(); },
        [app](const UiBridge::Toast& toast) {
            showToast(app, toast.title, toast.message, toast.variant, toast.duration,
                      toast.actions);
        },
        [app](QString location) -> QCoro::Task<void> {
            if (app) {
                app->router().go(location);
            }
            co_return;
        },
        [app](UiBridge::ChoiceDialog dialog) { return chooseModal(app, std::move(dialog)); },
        [](const QUrl& url) { return QDesktopServices::openUrl(url); },
    });
}
