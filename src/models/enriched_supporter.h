#pragma once

#include "models/supporter_relationship.h"
#include "models/supporter_user.h"

#include <QStringList>

#include <nlohmann/json_fwd.hpp>

// A relationship as the leader's supporter list shows it: the relationship, the supporter's user
// record and the leader's tags for the supporter.
class EnrichedSupporter final {
public:
    struct Fields {
        SupporterRelationship relationship;
        SupporterUser supporter;
        QStringList tags = {};
    };

    explicit EnrichedSupporter(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // The relationship's keys read as SupporterRelationship reads them; "supporter" must be an
    // object when present, and an absent one reads as {}.
    [[nodiscard]] static EnrichedSupporter fromJson(const nlohmann::ordered_json& json);
    // The relationship's twelve keys, then "supporter" and "tags".
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const SupporterRelationship& relationship() const { return m_f.relationship; }
    [[nodiscard]] const SupporterUser& supporter() const { return m_f.supporter; }
    [[nodiscard]] const QStringList& tags() const { return m_f.tags; }

private:
    Fields m_f;
};
