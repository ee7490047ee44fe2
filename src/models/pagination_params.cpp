#include "models/pagination_params.h"

#include <QHashFunctions>

QUrlQuery PaginationParams::toQueryParams() const
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("page"), QString::number(page));
    query.addQueryItem(QStringLiteral("limit"), QString::number(limit));
    return query;
}

QString PaginationParams::debugText() const
{
    return QStringLiteral("PaginationParams(page: %1, limit: %2)").arg(page).arg(limit);
}

size_t qHash(const PaginationParams& params, size_t seed)
{
    return qHashMulti(seed, params.page, params.limit);
}
