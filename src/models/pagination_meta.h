#pragma once

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

// Where a page sits in the whole list.
class PaginationMeta final {
public:
    struct Fields {
        qint64 page = 1;
        qint64 limit = 0;
        // Items in the whole list.
        qint64 total = 0;
        qint64 totalPages = 0;
        bool hasNext = false;
        bool hasPrevious = false;
    };

    // Page 1 of nothing.
    PaginationMeta() = default;
    explicit PaginationMeta(const Fields& fields)
        : m_f(fields)
    {
    }

    // "limit" also reads from text holding a decimal integer ("25"); any other limit, 25.0
    // included, reads 0. "hasMore" wins over "hasNext". Without "hasPrevious" there is a
    // previous page exactly when page is above 1. Other fields must be integers or flags.
    [[nodiscard]] static PaginationMeta fromJson(const nlohmann::ordered_json& json);
    // "page", "limit", "total", "totalPages", "hasNext", "hasPrevious".
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // "PaginationMeta(page: 2/4, items: 10, hasNext: true)".
    [[nodiscard]] QString debugText() const;

    [[nodiscard]] qint64 page() const { return m_f.page; }
    [[nodiscard]] qint64 limit() const { return m_f.limit; }
    [[nodiscard]] qint64 total() const { return m_f.total; }
    [[nodiscard]] qint64 totalPages() const { return m_f.totalPages; }
    [[nodiscard]] bool hasNext() const { return m_f.hasNext; }
    [[nodiscard]] bool hasPrevious() const { return m_f.hasPrevious; }

    friend bool operator==(const PaginationMeta& a, const PaginationMeta& b);

private:
    Fields m_f;
};

[[nodiscard]] size_t qHash(const PaginationMeta& meta, size_t seed = 0);
