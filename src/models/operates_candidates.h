#pragma once

#include "models/operates_candidate.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The organisations or places that onboarding research proposes the user may run, or the word
// that the user should pick from the service's canonical catalogue instead. Read only.
class OperatesCandidates final {
public:
    struct Fields {
        // A subject category name such as "REGION".
        QString hintedCategory = QStringLiteral("OTHER");
        // "DISCOVERED" or "CANONICAL_PICKER".
        QString candidateDiscovery = QStringLiteral("DISCOVERED");
        // The state or province the candidates lie in.
        std::optional<QString> state = {};
        QList<OperatesCandidate> candidates = {};
    };

    OperatesCandidates() = default;
    explicit OperatesCandidates(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // snake_case keys. Fails on a text field (or "country", "level", which are checked, not
    // kept) that is not text, on "candidates" that is not a list and on a candidate that fails;
    // elements of the list that are not objects are skipped.
    [[nodiscard]] static OperatesCandidates fromJson(const nlohmann::ordered_json& json);

    // Only the exact text "CANONICAL_PICKER".
    [[nodiscard]] bool isCanonical() const;

    [[nodiscard]] const QString& hintedCategory() const { return m_f.hintedCategory; }
    [[nodiscard]] const QString& candidateDiscovery() const { return m_f.candidateDiscovery; }
    [[nodiscard]] const std::optional<QString>& state() const { return m_f.state; }
    [[nodiscard]] const QList<OperatesCandidate>& candidates() const { return m_f.candidates; }

private:
    Fields m_f;
};
