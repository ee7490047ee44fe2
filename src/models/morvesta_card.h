#pragma once

#include "models/morvesta_card_leader_info.h"
#include "utils/timestamp.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// A leader's support card: the link that supporters open and its QR code.
class MorvestaCard final {
public:
    struct Fields {
        QString id = {};
        // The identifier shown on the card.
        QString cardId = {};
        std::optional<QString> leaderId = {};
        QString supportLink = {};
        // The QR code image in Base64; empty when there is none.
        QString qrCode = {};
        // The same image as a data URL.
        std::optional<QString> qrCodeDataUrl = {};
        bool isActive = true;
        Timestamp createdAt = {};
        Timestamp updatedAt = {};
        std::optional<MorvestaCardLeaderInfo> leader = {};
    };

    explicit MorvestaCard(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Absent times of creation and update are the time of reading, in local time; "leader" must
    // be an object when present.
    [[nodiscard]] static MorvestaCard fromJson(const nlohmann::ordered_json& json);
    // The first nine keys in declaration order, absent values as null; "leader" is never written.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& cardId() const { return m_f.cardId; }
    [[nodiscard]] const std::optional<QString>& leaderId() const { return m_f.leaderId; }
    [[nodiscard]] const QString& supportLink() const { return m_f.supportLink; }
    [[nodiscard]] const QString& qrCode() const { return m_f.qrCode; }
    [[nodiscard]] const std::optional<QString>& qrCodeDataUrl() const { return m_f.qrCodeDataUrl; }
    [[nodiscard]] bool isActive() const { return m_f.isActive; }
    [[nodiscard]] const Timestamp& createdAt() const { return m_f.createdAt; }
    [[nodiscard]] const Timestamp& updatedAt() const { return m_f.updatedAt; }
    [[nodiscard]] const std::optional<MorvestaCardLeaderInfo>& leader() const { return m_f.leader; }

private:
    Fields m_f;
};
