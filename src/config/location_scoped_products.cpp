#include "config/location_scoped_products.h"

#include <QSet>

namespace {

const QSet<QString>& locationScopedKeys()
{
    static const QSet<QString> keys{
        QStringLiteral("razorpay"),
        QStringLiteral("stripe"),
        QStringLiteral("zoho_books"),
        QStringLiteral("zoho_inventory"),
        QStringLiteral("amazon_seller_central"),
        QStringLiteral("shopify"),
        QStringLiteral("app_store_connect"),
        QStringLiteral("google_play"),
        QStringLiteral("meta_ads"),
        QStringLiteral("google_ads"),
    };
    return keys;
}

} // namespace

bool isLocationScopedProduct(const std::optional<QString>& product, const QString& provider)
{
    if (product && !product->isEmpty() && locationScopedKeys().contains(*product)) {
        return true;
    }
    return locationScopedKeys().contains(provider);
}
