#include "models/input_stream_provider.h"

#include <iterator>

namespace {

struct ProviderNames {
    InputStreamProvider value;
    const char* wire;
    const char* name;
};

constexpr ProviderNames kInputStreamProviderNames[] = {
    {InputStreamProvider::twitter, "twitter", "twitter"},
    {InputStreamProvider::youtube, "youtube", "youtube"},
    {InputStreamProvider::linkedin, "linkedin", "linkedin"},
    {InputStreamProvider::reddit, "reddit", "reddit"},
    {InputStreamProvider::instagram, "instagram", "instagram"},
    {InputStreamProvider::facebook, "facebook", "facebook"},
    {InputStreamProvider::metaAds, "meta_ads", "metaAds"},
    {InputStreamProvider::news, "news", "news"},
    {InputStreamProvider::rtspCamera, "rtsp_camera", "rtspCamera"},
    {InputStreamProvider::email, "email", "email"},
    {InputStreamProvider::connection, "connection", "connection"},
    {InputStreamProvider::manualCsv, "manual_csv", "manualCsv"},
    {InputStreamProvider::webhookGeneric, "webhook_generic", "webhookGeneric"},
};

const ProviderNames& namesOf(InputStreamProvider provider)
{
    for (const ProviderNames& names : kInputStreamProviderNames) {
        if (names.value == provider) {
            return names;
        }
    }
    return kInputStreamProviderNames[std::size(kInputStreamProviderNames) - 1];
}

} // namespace

InputStreamProvider inputStreamProviderFromWire(const std::optional<QString>& text)
{
    if (text) {
        for (const ProviderNames& names : kInputStreamProviderNames) {
            if (*text == QLatin1String(names.wire)) {
                return names.value;
            }
        }
    }
    return InputStreamProvider::webhookGeneric;
}

QString inputStreamProviderWire(InputStreamProvider provider)
{
    return QString::fromLatin1(namesOf(provider).wire);
}

QString enumText(InputStreamProvider provider)
{
    return QStringLiteral("InputStreamProvider.") + QLatin1String(namesOf(provider).name);
}
