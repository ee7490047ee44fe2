#include "theme/provider_icons.h"

#include <QHash>

namespace {
const QHash<QString, QString>& table()
{
    static const QHash<QString, QString> assets = [] {
        QHash<QString, QString> t;
        const auto add = [&t](std::initializer_list<const char*> keys, const char* name) {
            for (const char* key : keys) {
                t.insert(QLatin1String(key),
                         QStringLiteral("assets/icons/%1.svg").arg(QLatin1String(name)));
            }
        };
        add({"twitter", "x"}, "x");
        add({"youtube"}, "youtube");
        add({"facebook", "meta_ads"}, "facebook");
        add({"instagram"}, "instagram");
        add({"linkedin"}, "linkedin");
        add({"reddit"}, "reddit");
        add({"news"}, "news");
        add({"newspaper"}, "newspaper");
        add({"telegram"}, "telegram");
        add({"whatsapp"}, "whatsapp");
        add({"medium"}, "medium");
        add({"pinterest"}, "pinterest");
        add({"tiktok"}, "tiktok");
        add({"snapchat"}, "snapchat");
        add({"quora"}, "quora");
        add({"github"}, "github");
        add({"email"}, "email");
        add({"rtsp_camera", "manual_csv", "webhook_generic", "connection"}, "automated");
        return t;
    }();
    return assets;
}
} // namespace

std::optional<QString> providerIconAsset(const std::optional<QString>& provider,
                                         const std::optional<QString>& fallback)
{
    if (!provider || provider->isEmpty()) {
        return fallback;
    }
    const auto it = table().constFind(provider->toLower());
    return it == table().constEnd() ? fallback : std::optional<QString>(*it);
}

QString assetResourcePath(const QString& asset)
{
    return QStringLiteral(":/") + asset;
}
