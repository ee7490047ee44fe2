#include "state/widget_settings_patch.h"

#include "services/net/dio_exception.h"
#include "utils/json_read.h"

#include <nlohmann/json.hpp>

namespace {

nlohmann::ordered_json textOrNull(const std::optional<QString>& value)
{
    return value ? nlohmann::ordered_json(value->toStdString()) : nlohmann::ordered_json(nullptr);
}

void addWhenChanged(nlohmann::ordered_json& patch, const char* key,
                    const std::optional<QString>& before, const std::optional<QString>& after)
{
    if (before != after) {
        patch[key] = textOrNull(after);
    }
}

} // namespace

std::optional<QString> WidgetSettingsPatch::normalized(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    return trimmed;
}

nlohmann::ordered_json WidgetSettingsPatch::build(const WidgetSettingsValues& stored,
                                                  const WidgetSettingsValues& edited)
{
    auto patch = nlohmann::ordered_json::object();
    addWhenChanged(patch, "synthesisFocus", normalized(stored.synthesisFocus),
                   normalized(edited.synthesisFocus));
    addWhenChanged(patch, "actionPolicy", normalized(stored.actionPolicy),
                   normalized(edited.actionPolicy));
    addWhenChanged(patch, "subjectId", stored.subjectId, edited.subjectId);
    return patch;
}

QString WidgetSettingsPatch::errorText(const std::exception& failure)
{
    const auto* dio = dynamic_cast<const DioException*>(&failure);
    if (!dio) {
        return QString::fromUtf8(kGenericError);
    }
    if (dio->response() && dio->response()->data().is_object()) {
        const nlohmann::ordered_json& body = dio->response()->data();
        for (const char* key : {"message", "error"}) {
            const nlohmann::ordered_json* value = JsonRead::find(body, key);
            if (value && value->is_string()) {
                return QString::fromStdString(value->get<std::string>());
            }
        }
    }
    if (!dio->message().isEmpty()) {
        return dio->message();
    }
    return QString::fromUtf8(kGenericError);
}
