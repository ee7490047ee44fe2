#pragma once

#include "models/message_template.h"

#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

class TextController;

// The four channels whose message templates the set-up area lists.
enum class TemplateChannel { whatsApp, email, sms, voice };

// The fixed texts and wire words of one channel's list and form.
struct TemplateChannelTexts {
    // "/configurations/email-templates"; the form is this followed by "/edit".
    QString listPath;
    QString channel;
    QString vendor;
    QString title;
    QString introId;
    QString introText;
    QString loadError;
    QString emptyTitle;
    QString emptyText;
    QString removeTitle;
    QString removeBody;
};

// The rules of the template lists and forms that follow from their data alone. Pure.
namespace TemplateRules {

[[nodiscard]] const TemplateChannelTexts& textsOf(TemplateChannel channel);

// Blanks are "{{" digits "}}". The digits read as a signed 64-bit number (a run too long for it
// counts 0); only numbers above 0 count. The distinct numbers, ascending.
[[nodiscard]] QList<qint64> extractPlaceholderIndices(const QString& text);

// The text after putting the next blank (the largest present + 1, else 1) over the selection
// [start, end) (either order), at the caret when they are equal, or at the end when either is
// below 0; the caret stands right after the blank.
struct BlankInsertion {
    QString text;
    int caret = 0;
};
[[nodiscard]] BlankInsertion insertBlank(const QString& text, int selectionStart, int selectionEnd);
// The same on a controller: its text is replaced in one step; answers the new caret.
int insertBlankIntoController(TextController& controller, int selectionStart, int selectionEnd);

// "DRAFT", "PENDING_APPROVAL", ...
[[nodiscard]] QString statusWireName(MessageTemplateStatus status);
// "Draft", "Waiting for WhatsApp review", "Ready to use", ...
[[nodiscard]] QString defaultStatusLabel(MessageTemplateStatus status);

// The row menu's edit entry: its label and whether it can be chosen. Approved, rejected and
// paused templates can be edited; on the SMS list a draft too, since that is how it gets the
// carrier's id it waits for.
[[nodiscard]] QString editEntryLabel(MessageTemplateStatus status);
[[nodiscard]] bool canEdit(TemplateChannel channel, MessageTemplateStatus status);

// A text longer than 60 characters cut to its first 60 (never inside a surrogate pair) and "...".
[[nodiscard]] QString cutSubtitle(const QString& text);
// The second line of a row.
[[nodiscard]] QString subtitle(TemplateChannel channel, const MessageTemplate& messageTemplate);
// The label the row's chip shows in place of the status's own, if any.
[[nodiscard]] std::optional<QString> statusLabel(TemplateChannel channel,
                                                 const MessageTemplate& messageTemplate);
[[nodiscard]] std::optional<QString> statusTooltip(TemplateChannel channel,
                                                   const MessageTemplate& messageTemplate);

enum class TemplateSort { newest, nameAscending };

// What a list matches and orders a template by, read once per load: the lower-cased name and
// searched text (subject, message text, persona; none on WhatsApp), the status's wire name and
// the creation time.
struct TemplateListKey {
    QString name;
    QString searched;
    QString status;
    Timestamp createdAt;
};
[[nodiscard]] TemplateListKey listKey(TemplateChannel channel,
                                      const MessageTemplate& messageTemplate);
// The positions in `keys` of what a list shows, in order: the templates whose name or searched
// text holds the trimmed, lower-cased query, of the status (a wire name) when one is given,
// sorted by lower-cased name or newest first.
[[nodiscard]] QList<qsizetype> displayedIndices(const QList<TemplateListKey>& keys,
                                                const QString& query, TemplateSort sort,
                                                const std::optional<QString>& statusFilter);
// The same over the templates themselves.
[[nodiscard]] QList<MessageTemplate> displayed(TemplateChannel channel,
                                               const QList<MessageTemplate>& templates,
                                               const QString& query, TemplateSort sort,
                                               const std::optional<QString>& statusFilter);

// The status filter of a list, in menu order (value, label); the first entry (no value) is
// "All statuses". Empty for the e-mail and voice lists.
[[nodiscard]] QList<std::pair<std::optional<QString>, QString>>
statusFilters(TemplateChannel channel);

// The languages a form offers (code, name), in menu order.
[[nodiscard]] const QList<std::pair<QString, QString>>& languages();
// The name of the language whose code equals `code` exactly, else the code.
[[nodiscard]] QString languagePickerName(const QString& code);

// The text of a failure that the message of a failed save is searched in: the HTTP client's
// message and the reply's body, or the failure's own text.
[[nodiscard]] QString failureText(const std::exception_ptr& error);
// The first `"message": "..."` of the text (the inner text, no double quote in it), else "Something
// went wrong. Please check your details and try again.".
[[nodiscard]] QString extractErrorMessage(const QString& failureText);

// A template name as WhatsApp takes it: only a to z, digits and "_" are kept.
[[nodiscard]] QString keepNameCharacters(const QString& text);

// The standing details of a voice template from its rows (label, value), both trimmed: a row
// without a label is skipped; a repeated label keeps its first position and its last value.
[[nodiscard]] QList<std::pair<QString, QString>>
callerDefaults(const QList<std::pair<QString, QString>>& rows);

} // namespace TemplateRules
