#include "state/brand_kit_editor_state.h"

#include "utils/json_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace BrandKitEditorStateParts {

using Fields = BrandKitRepository::KitFields;
template <typename T> using Value = BrandKitRepository::KitValue<T>;

const QString kAbsentMarker = QStringLiteral("\u2205");

QString colorOf(const BrandKit& kit, const char* key)
{
    if (!kit.brandColors()) {
        return {};
    }
    return JsonRead::lenientText(kit.brandColors()->json(), key).value_or(QString());
}

QString flagText(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

bool storedText(const std::optional<QString>& value)
{
    return value && !value->trimmed().isEmpty();
}

// The trimmed text when it is not empty; null when it is empty but the kit holds one.
Value<QString> textValue(const QString& typed, const std::optional<QString>* stored)
{
    const QString trimmed = typed.trimmed();
    if (!trimmed.isEmpty()) {
        return trimmed;
    }
    return stored && storedText(*stored) ? Value<QString>::null() : Value<QString>();
}

Value<QString> idValue(const std::optional<QString>& id, const std::optional<QString>* stored)
{
    if (id) {
        return *id;
    }
    return stored && *stored ? Value<QString>::null() : Value<QString>();
}

QString extensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
}

} // namespace BrandKitEditorStateParts

BrandKitEditorState::BrandKitEditorState()
{
    markSaved();
}

BrandKitEditorState BrandKitEditorState::fromKit(const BrandKit& kit)
{
    BrandKitEditorState state;
    state.name = kit.name();
    state.bodyFont = kit.bodyFont().value_or(QString());
    state.headingFont = kit.headingFont().value_or(QString());
    state.legalFooter = kit.legalFooter().value_or(QString());
    state.houseTone = kit.houseTone().value_or(QString());
    state.primaryColor = BrandKitEditorStateParts::colorOf(kit, "primary");
    state.secondaryColor = BrandKitEditorStateParts::colorOf(kit, "secondary");
    state.accentColor = BrandKitEditorStateParts::colorOf(kit, "accent");
    state.isDefault = kit.isDefault();
    state.fontLicenseAttested = kit.fontLicenseAttested().value_or(false);
    state.logoFileId = kit.logoFileId();
    state.monogramFileId = kit.monogramFileId();
    state.letterheadTemplateFileId = kit.letterheadTemplateFileId();
    state.deckTemplateFileId = kit.deckTemplateFileId();
    state.watermarkFileId = kit.watermarkFileId();
    state.fontFileIds = kit.fontFileIds().value_or(QStringList());
    state.designLanguage = kit.designLanguage();
    state.markSaved();
    return state;
}

QString BrandKitEditorState::slotKey(Slot slot)
{
    switch (slot) {
    case Slot::logo:
        return QStringLiteral("logo");
    case Slot::monogram:
        return QStringLiteral("monogram");
    case Slot::letterhead:
        return QStringLiteral("letterhead");
    case Slot::deck:
        return QStringLiteral("deck");
    case Slot::watermark:
        break;
    }
    return QStringLiteral("watermark");
}

std::optional<QString>& BrandKitEditorState::fileId(Slot slot)
{
    return const_cast<std::optional<QString>&>(std::as_const(*this).fileId(slot));
}

const std::optional<QString>& BrandKitEditorState::fileId(Slot slot) const
{
    switch (slot) {
    case Slot::logo:
        return logoFileId;
    case Slot::monogram:
        return monogramFileId;
    case Slot::letterhead:
        return letterheadTemplateFileId;
    case Slot::deck:
        return deckTemplateFileId;
    case Slot::watermark:
        break;
    }
    return watermarkFileId;
}

QString BrandKitEditorState::signature() const
{
    const auto id = [](const std::optional<QString>& value) {
        return value ? *value : BrandKitEditorStateParts::kAbsentMarker;
    };
    const QStringList values{name.trimmed(),
                             BrandKitEditorStateParts::flagText(isDefault),
                             id(logoFileId),
                             id(monogramFileId),
                             id(letterheadTemplateFileId),
                             id(deckTemplateFileId),
                             id(watermarkFileId),
                             fontFileIds.join(QLatin1Char(',')),
                             primaryColor.trimmed(),
                             secondaryColor.trimmed(),
                             accentColor.trimmed(),
                             bodyFont.trimmed(),
                             headingFont.trimmed(),
                             legalFooter.trimmed(),
                             houseTone.trimmed(),
                             BrandKitEditorStateParts::flagText(fontLicenseAttested),
                             designLanguage.value_or(kDefaultDeckStyle)};
    return values.join(QChar(0));
}

JsonObject BrandKitEditorState::buildBrandColors() const
{
    nlohmann::ordered_json colors = nlohmann::ordered_json::object();
    const std::pair<const char*, const QString*> entries[] = {
        {"primary", &primaryColor}, {"secondary", &secondaryColor}, {"accent", &accentColor}};
    for (const auto& [key, text] : entries) {
        const QString trimmed = text->trimmed();
        if (!trimmed.isEmpty()) {
            colors[key] = JsonWrite::text(trimmed);
        }
    }
    return JsonObject(std::move(colors));
}

BrandKitRepository::KitFields BrandKitEditorState::saveFields(const BrandKit* stored) const
{
    BrandKitEditorStateParts::Fields fields;
    fields.isDefault = isDefault;
    fields.logoFileId =
        BrandKitEditorStateParts::idValue(logoFileId, stored ? &stored->logoFileId() : nullptr);
    fields.monogramFileId = BrandKitEditorStateParts::idValue(
        monogramFileId, stored ? &stored->monogramFileId() : nullptr);
    fields.letterheadTemplateFileId = BrandKitEditorStateParts::idValue(
        letterheadTemplateFileId, stored ? &stored->letterheadTemplateFileId() : nullptr);
    fields.deckTemplateFileId = BrandKitEditorStateParts::idValue(
        deckTemplateFileId, stored ? &stored->deckTemplateFileId() : nullptr);
    fields.watermarkFileId = BrandKitEditorStateParts::idValue(
        watermarkFileId, stored ? &stored->watermarkFileId() : nullptr);
    if (!fontFileIds.isEmpty()) {
        fields.fontFileIds = fontFileIds;
        fields.fontLicenseAttested = fontLicenseAttested;
    } else if (stored && stored->fontFileIds() && !stored->fontFileIds()->isEmpty()) {
        fields.fontFileIds = BrandKitEditorStateParts::Value<QStringList>::null();
    }
    const JsonObject colors = buildBrandColors();
    if (!colors.isEmpty()) {
        fields.brandColors = colors;
    } else if (stored && stored->brandColors() && !stored->brandColors()->isEmpty()) {
        fields.brandColors = BrandKitEditorStateParts::Value<JsonObject>::null();
    }
    fields.bodyFont =
        BrandKitEditorStateParts::textValue(bodyFont, stored ? &stored->bodyFont() : nullptr);
    fields.headingFont =
        BrandKitEditorStateParts::textValue(headingFont, stored ? &stored->headingFont() : nullptr);
    fields.legalFooter =
        BrandKitEditorStateParts::textValue(legalFooter, stored ? &stored->legalFooter() : nullptr);
    fields.houseTone =
        BrandKitEditorStateParts::textValue(houseTone, stored ? &stored->houseTone() : nullptr);
    if (designLanguage) {
        fields.designLanguage = *designLanguage;
    }
    return fields;
}

namespace BrandKitRules {

void sortKits(QList<BrandKit>& kits)
{
    std::stable_sort(kits.begin(), kits.end(), [](const BrandKit& a, const BrandKit& b) {
        if (a.isDefault() != b.isDefault()) {
            return a.isDefault();
        }
        return b.updatedAt() < a.updatedAt();
    });
}

QString guessMime(const QString& fileName)
{
    const QString extension = BrandKitEditorStateParts::extensionOf(fileName);
    if (extension == QLatin1String("docx")) {
        return QStringLiteral(
            "application/vnd.openxmlformats-officedocument.wordprocessingml.document");
    }
    if (extension == QLatin1String("pptx")) {
        return QStringLiteral(
            "application/vnd.openxmlformats-officedocument.presentationml.presentation");
    }
    if (extension == QLatin1String("svg")) {
        return QStringLiteral("image/svg+xml");
    }
    if (extension == QLatin1String("png")) {
        return QStringLiteral("image/png");
    }
    if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg")) {
        return QStringLiteral("image/jpeg");
    }
    if (extension == QLatin1String("webp")) {
        return QStringLiteral("image/webp");
    }
    return QStringLiteral("application/octet-stream");
}

QString fontMime(const QString& fileName)
{
    const QString extension = BrandKitEditorStateParts::extensionOf(fileName);
    if (extension == QLatin1String("otf") || extension == QLatin1String("woff") ||
        extension == QLatin1String("woff2")) {
        return QStringLiteral("font/") + extension;
    }
    return QStringLiteral("font/ttf");
}

QStringList slotExtensions(BrandKitEditorState::Slot slot)
{
    using Slot = BrandKitEditorState::Slot;
    switch (slot) {
    case Slot::logo:
        return {QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("jpg"),
                QStringLiteral("jpeg"), QStringLiteral("webp")};
    case Slot::monogram:
        return {QStringLiteral("png"), QStringLiteral("svg"), QStringLiteral("jpg"),
                QStringLiteral("jpeg")};
    case Slot::letterhead:
        return {QStringLiteral("docx")};
    case Slot::deck:
        return {QStringLiteral("pptx")};
    case Slot::watermark:
        break;
    }
    return {QStringLiteral("png"), QStringLiteral("svg")};
}

QStringList fontExtensions()
{
    return {QStringLiteral("ttf"), QStringLiteral("otf"), QStringLiteral("woff"),
            QStringLiteral("woff2")};
}

QString colorHint(const QString& role)
{
    if (role == QLatin1String("primary")) {
        return QStringLiteral("#000000");
    }
    if (role == QLatin1String("secondary")) {
        return QStringLiteral("#FFFFFF");
    }
    return QStringLiteral("#D97548");
}

QString colorsLine()
{
    return QStringLiteral("Hex codes, e.g. #D97548. Leave blank to skip.");
}

} // namespace BrandKitRules
