#include "state/widget_settings_save.h"

#include "models/toast_variant.h"
#include "services/app_wide/ui_bridge.h"
#include "services/rest/dashboard/widget_settings_service.h"
#include "state/widget_settings_patch.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <utility>

QCoro::Task<std::optional<QString>>
WidgetSettingsSave::send(QString widgetInstanceId, nlohmann::ordered_json patch, Hooks hooks)
{
    std::optional<QString> failure;
    try {
        co_await WidgetSettingsService::patchInstance(widgetInstanceId, std::move(patch));
    } catch (const std::exception& error) {
        failure = WidgetSettingsPatch::errorText(error);
    }
    const bool shown = hooks.isShown && hooks.isShown();
    if (!failure) {
        if (shown && hooks.closeSheet) {
            hooks.closeSheet();
        }
        UiBridge::instance().showToast({.title = QStringLiteral("Saved.")});
        co_return std::nullopt;
    }
    if (!shown) {
        // Closed while saving: the inline error has nowhere to go.
        UiBridge::instance().showToast({.title = QStringLiteral("Widget settings not saved"),
                                        .message = *failure,
                                        .variant = ToastVariant::error});
        co_return std::nullopt;
    }
    co_return failure;
}
