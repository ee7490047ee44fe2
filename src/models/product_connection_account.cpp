#include "models/product_connection_account.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

ProductConnectionAccount::ProductConnectionAccount(QString id, QString providerAccountId,
                                                   std::optional<QString> accountLabel)
    : m_id(std::move(id))
    , m_providerAccountId(std::move(providerAccountId))
    , m_accountLabel(std::move(accountLabel))
{
}

ProductConnectionAccount ProductConnectionAccount::fromJson(const nlohmann::ordered_json& json)
{
    using namespace JsonRead;
    requireObject(json);
    return ProductConnectionAccount(anyAsText(json, "id").value_or(QString()),
                                    strictText(json, "providerAccountId"),
                                    optionalText(json, "accountLabel"));
}
