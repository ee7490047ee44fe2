#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>
#include <qcorotask.h>

#include <functional>
#include <optional>

// The save of one dashboard card's settings. It outlives the sheet that starts it: the outcome
// always reaches the user, "Saved." as a toast, and a failure either to the sheet while it is
// still shown or, when it is not, as the error toast "Widget settings not saved".
class WidgetSettingsSave final {
public:
    struct Hooks {
        // Whether the sheet that asked is still shown; read once, when the reply is in. Must not
        // touch the sheet when it is gone.
        std::function<bool()> isShown;
        // Closes the sheet after a success while it is shown, before "Saved." is announced.
        std::function<void()> closeSheet;
    };

    // Sends `patch` (see WidgetSettingsPatch) for the card `widgetInstanceId`. Answers the text
    // the sheet shows inline: the failure while the sheet is shown, otherwise nothing (the toasts
    // have told the user). Never throws.
    [[nodiscard]] static QCoro::Task<std::optional<QString>>
    send(QString widgetInstanceId, nlohmann::ordered_json patch, Hooks hooks);

    WidgetSettingsSave() = delete;
};
