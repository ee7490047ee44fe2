#pragma once

#include "models/json_object.h"
#include "utils/timestamp.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One of the user's brand kits: the uploaded files, colours, fonts, legal footer, house tone and
// design language from which on-brand documents are made. Immutable.
class BrandKit final {
public:
    struct Fields {
        QString id = {};
        QString userId = {};
        QString name = {};
        bool isDefault = false;
        // Ids of uploaded files.
        std::optional<QString> logoFileId = {};
        std::optional<QString> monogramFileId = {};
        std::optional<QString> letterheadTemplateFileId = {};
        std::optional<QString> deckTemplateFileId = {};
        std::optional<QString> watermarkFileId = {};
        std::optional<QStringList> fontFileIds = {};
        // Colour roles to colour values, kept as given.
        std::optional<JsonObject> brandColors = {};
        std::optional<QString> bodyFont = {};
        std::optional<QString> headingFont = {};
        std::optional<QString> legalFooter = {};
        std::optional<QString> houseTone = {};
        // The user confirmed the right to use the uploaded fonts.
        std::optional<bool> fontLicenseAttested = {};
        std::optional<QString> designLanguage = {};
        QString status = QStringLiteral("ACTIVE");
        Timestamp createdAt = {};
        Timestamp updatedAt = {};
    };

    explicit BrandKit(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Every key is strict: a present value of another type fails the reading. "createdAt" and
    // "updatedAt" must be text when present; missing or unparsable they are the time of reading.
    [[nodiscard]] static BrandKit fromJson(const nlohmann::ordered_json& json);
    // "id", "userId", "name", "isDefault", then each optional key only when present, then
    // "status", "createdAt", "updatedAt".
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& userId() const { return m_f.userId; }
    [[nodiscard]] const QString& name() const { return m_f.name; }
    [[nodiscard]] bool isDefault() const { return m_f.isDefault; }
    [[nodiscard]] const std::optional<QString>& logoFileId() const { return m_f.logoFileId; }
    [[nodiscard]] const std::optional<QString>& monogramFileId() const
    {
        return m_f.monogramFileId;
    }
    [[nodiscard]] const std::optional<QString>& letterheadTemplateFileId() const
    {
        return m_f.letterheadTemplateFileId;
    }
    [[nodiscard]] const std::optional<QString>& deckTemplateFileId() const
    {
        return m_f.deckTemplateFileId;
    }
    [[nodiscard]] const std::optional<QString>& watermarkFileId() const
    {
        return m_f.watermarkFileId;
    }
    [[nodiscard]] const std::optional<QStringList>& fontFileIds() const { return m_f.fontFileIds; }
    [[nodiscard]] const std::optional<JsonObject>& brandColors() const { return m_f.brandColors; }
    [[nodiscard]] const std::optional<QString>& bodyFont() const { return m_f.bodyFont; }
    [[nodiscard]] const std::optional<QString>& headingFont() const { return m_f.headingFont; }
    [[nodiscard]] const std::optional<QString>& legalFooter() const { return m_f.legalFooter; }
    [[nodiscard]] const std::optional<QString>& houseTone() const { return m_f.houseTone; }
    [[nodiscard]] const std::optional<bool>& fontLicenseAttested() const
    {
        return m_f.fontLicenseAttested;
    }
    [[nodiscard]] const std::optional<QString>& designLanguage() const
    {
        return m_f.designLanguage;
    }
    [[nodiscard]] const QString& status() const { return m_f.status; }
    [[nodiscard]] const Timestamp& createdAt() const { return m_f.createdAt; }
    [[nodiscard]] const Timestamp& updatedAt() const { return m_f.updatedAt; }

private:
    Fields m_f;
};
