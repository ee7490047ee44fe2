#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// An organisation or place that onboarding research proposes the user may run.
class OperatesCandidate final {
public:
    explicit OperatesCandidate(QString name = {}, std::optional<QString> canonicalId = {});

    // snake_case keys. Fails on a "name", "canonical_id" or "source_evidence" that is not text
    // and on a "confidence" that is not a number; the last two are checked, not kept.
    [[nodiscard]] static OperatesCandidate fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& name() const { return m_name; }
    [[nodiscard]] const std::optional<QString>& canonicalId() const { return m_canonicalId; }

private:
    QString m_name;
    std::optional<QString> m_canonicalId;
};
