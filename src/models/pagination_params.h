#pragma once

#include <QString>
#include <QUrlQuery>
#include <QtGlobal>

// A page request. Pages count from 1.
struct PaginationParams final {
    qint64 page = 1;
    // Items per page.
    qint64 limit = 20;

    // "page" and "limit" as decimal text; callers add their own keys.
    [[nodiscard]] QUrlQuery toQueryParams() const;
    // "PaginationParams(page: 1, limit: 20)".
    [[nodiscard]] QString debugText() const;

    friend bool operator==(const PaginationParams&, const PaginationParams&) = default;
};

[[nodiscard]] size_t qHash(const PaginationParams& params, size_t seed = 0);
