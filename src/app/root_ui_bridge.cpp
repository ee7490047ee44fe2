#include "app/root_ui_bridge.h"

#include "app/app_router.h"
#include "app/compact_window_hook.h"
#include "app/my_app.h"
#include "app/save_file_dialog_hook.h"
#include "services/app_wide/ui_bridge.h"
#include "services/media/media_staging.h"
#include "state/media/media_preview_player.h"
#include "theme/app_icons.h"
#include "theme/ui/elegant/elegant_choice_dialog.h"
#include "theme/ui/toasts.h"
#include "widgets/chat/link_cards/chat_link_environment.h"
#include "widgets/media_module.h"

#include <QDesktopServices>
#include <QPointer>

namespace {

// A free coroutine, not the handler lambda itself: the handler may be replaced while a dialog
// is open, and a suspended lambda coroutine must not outlive its closure.
QCoro::Task<std::optional<int>> chooseModal(QPointer<MyApp> root, UiBridge::ChoiceDialog dialog)
{
    if (!root) {
        co_return std::nullopt;
    }
    std::optional<AppIcon> icon;
    if (dialog.icon == QLatin1String("warning")) {
        icon = AppIcons::triangleExclamationPoint;
    }
    const std::optional<int> chosen =
        co_await showElegantChoiceDialog(root, dialog.title, dialog.text, dialog.actions, icon);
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
    SaveFileDialogHook::install(root);
    CompactWindowHook::install(root, &root->router());
    // The links of the chat's markdown and cards leave the app through the bridge.
    ChatLinkEnvironment::current().launch = [](const QUrl& url) {
        return UiBridge::instance().openExternal(url);
    };
    // The media edits' previews play through the media module, loaded on the first preview.
    MediaPreviewPlayer::setFactory([](MediaPreviewPlayer::Kind kind, const QString& source) {
        return MediaModule::createPreviewPlayer(kind, source);
    });
    // Staged copies and builds that an earlier run left behind.
    MediaStaging::sweepStale();
}
