#pragma once

#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

// Where a page of the digest history sits.
class DigestPagination final {
public:
    struct Fields {
        qint64 page = 1;
        qint64 totalPages = 1;
    };

    // Page 1 of 1.
    DigestPagination() = default;
    explicit DigestPagination(const Fields& fields)
        : m_f(fields)
    {
    }

    // Fails on a "page", "totalPages", "total" or "limit" that is not an integer; "total" and
    // "limit" are checked and not kept.
    [[nodiscard]] static DigestPagination fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] qint64 page() const { return m_f.page; }
    [[nodiscard]] qint64 totalPages() const { return m_f.totalPages; }

private:
    Fields m_f;
};
