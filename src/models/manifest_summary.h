#pragma once

#include "models/sufficiency_histogram.h"

#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

// Totals over a strategy draft's streams. Immutable; read only.
class ManifestSummary final {
public:
    // No streams, all-zero histogram: the empty summary, what an absent summary reads as.
    ManifestSummary() = default;
    ManifestSummary(qint64 totalStreams, SufficiencyHistogram sufficiencyHistogram)
        : m_totalStreams(totalStreams)
        , m_sufficiencyHistogram(sufficiencyHistogram)
    {
    }

    // Null or a value that is not an object gives the empty summary. A non-number
    // "totalStreams" or a "sufficiencyHistogram" that is not an object is a type error.
    [[nodiscard]] static ManifestSummary fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] qint64 totalStreams() const { return m_totalStreams; }
    [[nodiscard]] const SufficiencyHistogram& sufficiencyHistogram() const
    {
        return m_sufficiencyHistogram;
    }

private:
    qint64 m_totalStreams = 0;
    SufficiencyHistogram m_sufficiencyHistogram;
};
