#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <exception>
#include <optional>

// The three tunable settings of one dashboard card instance.
struct WidgetSettingsValues {
    std::optional<QString> synthesisFocus;
    std::optional<QString> actionPolicy;
    std::optional<QString> subjectId;
};

// The change set of the card settings sheet and the texts of a failed save.
class WidgetSettingsPatch final {
public:
    // Trimmed; an empty result is no value.
    [[nodiscard]] static std::optional<QString> normalized(const std::optional<QString>& text);

    // Only the keys whose normalised value differs, in the order "synthesisFocus",
    // "actionPolicy", "subjectId"; a cleared value is JSON null. Empty object: nothing changed.
    // The subject id is compared as given (it is chosen, never typed).
    [[nodiscard]] static nlohmann::ordered_json build(const WidgetSettingsValues& stored,
                                                      const WidgetSettingsValues& edited);

    // What a failed save shows: for a failure of the shared HTTP client, the reply's "message"
    // text, else its "error" text (a JSON object body only), else the failure's own message;
    // otherwise, or with nothing to say, the generic retry text.
    [[nodiscard]] static QString errorText(const std::exception& failure);

    static constexpr const char* kGenericError = "Couldn\u2019t save just now \u2014 try again";

    WidgetSettingsPatch() = delete;
};
