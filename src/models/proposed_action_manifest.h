#pragma once

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One action of a proposed decision. Immutable; read only.
class ProposedActionManifest final {
public:
    static constexpr qint64 kMinRelevance = 1;
    static constexpr qint64 kMaxRelevance = 10;

    ProposedActionManifest(QString prose, std::optional<qint64> relevanceScore)
        : m_prose(std::move(prose))
        , m_relevanceScore(relevanceScore)
    {
    }

    // None when "prose" is absent or blank; a non-text "prose" is a type error. The score never
    // fails: a number loses its fraction, a text holding a whole number (optional sign) gives
    // that number, anything else reads as absent; a present score is held within 1 to 10.
    [[nodiscard]] static std::optional<ProposedActionManifest>
    fromJson(const nlohmann::ordered_json& json);

    // Trimmed, never empty.
    [[nodiscard]] const QString& prose() const { return m_prose; }
    [[nodiscard]] std::optional<qint64> relevanceScore() const { return m_relevanceScore; }

private:
    QString m_prose;
    std::optional<qint64> m_relevanceScore;
};
