#pragma once

#include "models/message_template.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>
#include <tuple>

// The kinds of button the WhatsApp form can make, in menu order.
enum class WhatsAppButtonKind { quickReply, url, phone };

// One button as the form holds it. Only the fields of its kind are shown and sent.
struct WhatsAppButtonDraft {
    WhatsAppButtonKind kind = WhatsAppButtonKind::quickReply;
    QString label;
    QString url;
    QString phone;
    QString urlExample;
};

// What the WhatsApp form edits. An edited template's parts that the form cannot show (a header
// of another format than text, buttons of another type) are kept and sent back as they came.
struct WhatsAppTemplateDraft {
    QString name;
    QString language = QStringLiteral("en");
    QString category = QStringLiteral("UTILITY");
    QString body;
    bool headerOn = false;
    QString header;
    bool footerOn = false;
    QString footer;
    QList<WhatsAppButtonDraft> buttons;
    // The example of each blank of the body, by its number.
    QMap<qint64, QString> examples;
    std::optional<TemplateComponent> keptHeader;
    QList<TemplateButton> keptButtons;
};

// The rules of the WhatsApp template form. Pure.
namespace WhatsAppTemplateRules {

inline constexpr int kMaxButtons = 3;
inline constexpr int kMaxHeaderLength = 60;
inline constexpr int kMaxButtonLabelLength = 20;

// "QUICK_REPLY", "URL", "PHONE_NUMBER".
[[nodiscard]] QString wireType(WhatsAppButtonKind kind);
// "Quick reply", "Link", "Phone number".
[[nodiscard]] QString kindLabel(WhatsAppButtonKind kind);

// The categories that can be chosen (value, name, helper text), in menu order.
[[nodiscard]] const QList<std::tuple<QString, QString, QString>>& categories();
// The helper text of a category; empty for one outside the menu.
[[nodiscard]] QString categoryHelper(const QString& category);

// The form's first values: empty for a new template, else read from the first header, body,
// footer and buttons component (every blank of the body with an empty example).
[[nodiscard]] WhatsAppTemplateDraft initialDraft(const std::optional<MessageTemplate>& editing);

// The field errors, empty when the value is fine. The name is checked only on a new template.
[[nodiscard]] QString nameError(const QString& name);
[[nodiscard]] QString bodyError(const QString& body);
[[nodiscard]] QString buttonLabelError(const QString& label);
[[nodiscard]] QString buttonUrlError(const QString& url);
[[nodiscard]] QString buttonUrlExampleError(const QString& url, const QString& example);
[[nodiscard]] QString buttonPhoneError(const QString& phone);
// Whether every field of the draft passes (name only when `checkName`).
[[nodiscard]] bool fieldsPass(const WhatsAppTemplateDraft& draft, bool checkName);

// The lowest blank of the body whose example is empty after trimming.
[[nodiscard]] std::optional<qint64> firstMissingExample(const WhatsAppTemplateDraft& draft);
// The body's blanks as decimal texts, ascending.
[[nodiscard]] QStringList variables(const WhatsAppTemplateDraft& draft);
// {"components": [header, body, footer, buttons]}: the parts present, quick replies first among
// the buttons, then links and phone buttons in their order, then the kept buttons.
[[nodiscard]] nlohmann::ordered_json buildContent(const WhatsAppTemplateDraft& draft);
[[nodiscard]] nlohmann::ordered_json buttonJson(const WhatsAppButtonDraft& button);

} // namespace WhatsAppTemplateRules
