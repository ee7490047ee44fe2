#include "models/ads_platform.h"

QString adsPlatformName(AdsPlatform platform)
{
    static const char* const kNames[] = {"meta",     "google",  "linkedin",
                                         "snapchat", "youtube", "reddit"};
    return QLatin1String(kNames[static_cast<int>(platform)]);
}

QString adsPlatformText(AdsPlatform platform)
{
    return QStringLiteral("AdsPlatform.") + adsPlatformName(platform);
}

QList<AdsPlatform> statisticsPlatforms()
{
    return {AdsPlatform::meta, AdsPlatform::google, AdsPlatform::linkedin};
}
