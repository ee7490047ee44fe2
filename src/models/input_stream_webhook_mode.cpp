#include "models/input_stream_webhook_mode.h"

InputStreamWebhookMode inputStreamWebhookModeFromWire(const std::optional<QString>& text)
{
    return text && text->toUpper() == u"REALTIME" ? InputStreamWebhookMode::realtime
                                                  : InputStreamWebhookMode::aggregated;
}

QString inputStreamWebhookModeWire(InputStreamWebhookMode mode)
{
    return mode == InputStreamWebhookMode::realtime ? QStringLiteral("REALTIME")
                                                    : QStringLiteral("AGGREGATED");
}

QString enumText(InputStreamWebhookMode mode)
{
    return mode == InputStreamWebhookMode::realtime
               ? QStringLiteral("InputStreamWebhookMode.realtime")
               : QStringLiteral("InputStreamWebhookMode.aggregated");
}
