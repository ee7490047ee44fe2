#pragma once

#include "models/supporter_enums.h"
#include "utils/timestamp.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One person's support of one leader.
class SupporterRelationship final {
public:
    struct Fields {
        QString id = {};
        QString leaderId = {};
        QString supporterId = {};
        SupporterStatus status = SupporterStatus::pending;
        SupportLevel supportLevel = SupportLevel::regular;
        std::optional<QString> subcategory = {};
        std::optional<QString> message = {};
        // Absent is not the same as an empty list: absent is written as null.
        std::optional<QStringList> skills = {};
        std::optional<QString> availability = {};
        std::optional<Timestamp> confirmedAt = {};
        Timestamp createdAt = {};
        Timestamp updatedAt = {};
    };

    explicit SupporterRelationship(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // "status" and "supportLevel" must be text when present; unknown texts fall back to pending
    // and regular. Absent times of creation and update are the time of reading, in local time.
    [[nodiscard]] static SupporterRelationship fromJson(const nlohmann::ordered_json& json);
    // All twelve keys in declaration order, absent values as null.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& leaderId() const { return m_f.leaderId; }
    [[nodiscard]] const QString& supporterId() const { return m_f.supporterId; }
    [[nodiscard]] SupporterStatus status() const { return m_f.status; }
    [[nodiscard]] SupportLevel supportLevel() const { return m_f.supportLevel; }
    [[nodiscard]] const std::optional<QString>& subcategory() const { return m_f.subcategory; }
    [[nodiscard]] const std::optional<QString>& message() const { return m_f.message; }
    [[nodiscard]] const std::optional<QStringList>& skills() const { return m_f.skills; }
    [[nodiscard]] const std::optional<QString>& availability() const { return m_f.availability; }
    [[nodiscard]] const std::optional<Timestamp>& confirmedAt() const { return m_f.confirmedAt; }
    [[nodiscard]] const Timestamp& createdAt() const { return m_f.createdAt; }
    [[nodiscard]] const Timestamp& updatedAt() const { return m_f.updatedAt; }

private:
    Fields m_f;
};
