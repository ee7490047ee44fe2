#pragma once

#include "models/digest.h"
#include "models/digest_pagination.h"

#include <QList>

#include <nlohmann/json_fwd.hpp>

// One page of the digest history.
class DigestListResponse final {
public:
    struct Fields {
        QList<Digest> digests = {};
        DigestPagination pagination = {};
    };

    DigestListResponse() = default;
    explicit DigestListResponse(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Reads the object under "data" when the body has one, else the body. The digests come from
    // "digests", else "items" (none when both are absent); a present list must hold only objects,
    // each a readable digest, or the whole reading fails. "pagination" absent reads as {}.
    [[nodiscard]] static DigestListResponse fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QList<Digest>& digests() const { return m_f.digests; }
    [[nodiscard]] const DigestPagination& pagination() const { return m_f.pagination; }

private:
    Fields m_f;
};
