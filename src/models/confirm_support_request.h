#pragma once

#include "models/supporter_enums.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The body with which a person confirms support from a leader's card. Only written.
class ConfirmSupportRequest final {
public:
    struct Fields {
        QString cardId = {};
        SupportLevel supportLevel = SupportLevel::regular;
        std::optional<QString> subcategory = {};
        std::optional<QString> message = {};
        std::optional<QStringList> skills = {};
        std::optional<QString> availability = {};
    };

    explicit ConfirmSupportRequest(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // All six keys in declaration order, absent values as null.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& cardId() const { return m_f.cardId; }
    [[nodiscard]] SupportLevel supportLevel() const { return m_f.supportLevel; }
    [[nodiscard]] const std::optional<QString>& subcategory() const { return m_f.subcategory; }
    [[nodiscard]] const std::optional<QString>& message() const { return m_f.message; }
    [[nodiscard]] const std::optional<QStringList>& skills() const { return m_f.skills; }
    [[nodiscard]] const std::optional<QString>& availability() const { return m_f.availability; }

private:
    Fields m_f;
};
