#include "models/product_connection.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

ProductConnection ProductConnection::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    const bool connected = trueOnlyFlag(json, "connected");
    QList<ProductConnectionAccount> accounts;
    JsonRead::forEachObject(json, "connections", [&](const Json& element) {
        accounts.append(ProductConnectionAccount::fromJson(element));
    });
    QString status =
        optionalText(json, "status")
            .value_or(connected ? QStringLiteral("connected") : QStringLiteral("disconnected"));
    return ProductConnection({
        .product = strictText(json, "product"),
        .provider = strictText(json, "provider"),
        .label = strictText(json, "label"),
        .connected = connected,
        .accountCount = JsonRead::truncatedNumber(json, "accountCount").value_or(0),
        .connections = std::move(accounts),
        .status = std::move(status),
    });
}
