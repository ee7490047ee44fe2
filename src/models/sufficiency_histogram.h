#pragma once

#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

// The number of a draft's streams per sufficiency rating. Immutable; read only.
class SufficiencyHistogram final {
public:
    struct Fields {
        qint64 sufficient = 0;
        qint64 marginal = 0;
        qint64 insufficient = 0;
        qint64 unknown = 0;
    };

    // All counts 0: what an absent histogram reads as.
    SufficiencyHistogram() = default;
    explicit SufficiencyHistogram(Fields fields)
        : m_f(fields)
    {
    }

    // Null or a value that is not an object gives all counts 0. Each count is a number with its
    // fraction dropped; another type is a type error.
    [[nodiscard]] static SufficiencyHistogram fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] qint64 sufficient() const { return m_f.sufficient; }
    [[nodiscard]] qint64 marginal() const { return m_f.marginal; }
    [[nodiscard]] qint64 insufficient() const { return m_f.insufficient; }
    [[nodiscard]] qint64 unknown() const { return m_f.unknown; }

private:
    Fields m_f;
};
