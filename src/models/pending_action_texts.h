#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

// The display rules of the pending action contents: amounts, changes, payload texts, relative
// times, and the readings of calendar, e-mail, review and reply payloads. Pure functions.
namespace PendingActionTexts {

using Json = nlohmann::ordered_json;

// The tone of a chip, named as the design system names them.
enum class Tone { critical, warning, success, info, neutral };

struct Chip {
    QString label;
    Tone tone = Tone::neutral;
    friend bool operator==(const Chip&, const Chip&) = default;
};

// Ad budgets.
// A number unchanged, text holding a decimal number parsed, anything else (an unparsable text
// too) 0.
[[nodiscard]] double toDouble(const Json& value);
// 1234567 gives "1,234,567".
[[nodiscard]] QString withThousandsSeparators(qint64 whole);
// "$1,234.50/day" (US dollars in any case), "50/day" for other currencies, "$-20/day".
[[nodiscard]] QString formatBudget(const QString& currency, double amount);
// "META" gives "Meta Ads", any other code itself.
[[nodiscard]] QString adPlatformLabel(const QString& code);
// At most 80 characters: longer texts keep 79, trailing blanks removed, and "…".
[[nodiscard]] QString truncate(const QString& text);
// The name, else "Ad set" or "Ad set " and the id's last four characters.
[[nodiscard]] QString adSetName(const QString& name, const QString& id);
// The change chip of a shift row: "+25%", "−20%" (the minus sign), "+$40.00" without a current
// amount.
[[nodiscard]] Chip shiftChip(double current, double proposed);
// The change chip of a spend change: "+50%", "−20%", "No change", "New".
[[nodiscard]] Chip spendDeltaChip(double current, double proposed);
// "Within-campaign reallocation", "Cross-campaign shift" or "Budget shift".
[[nodiscard]] QString shiftKindLabel(const QString& kind);

// Generic payloads: "(no payload)", text unchanged, an object one "key: value" line per entry,
// anything else its text form.
[[nodiscard]] QString stringifyPayload(const Json* payload);

// "5m ago", "3h ago", "2d ago", "just now", or from 7 days the local date ("2024-03-05"); a
// text that does not parse is returned unchanged.
[[nodiscard]] QString humanizeReviewDate(const QString& text);

// E-mail replies.
[[nodiscard]] QString humanizeEmailClassification(const QString& code);
[[nodiscard]] QString composeEmailSenderLine(const QString& name, const QString& organization);
// An integer itself, a real truncated, a text holding an integer parsed; else nothing.
[[nodiscard]] std::optional<qint64> intFromPayload(const Json* value);
// A number, or a text holding one, clamped to 0..1; else nothing.
[[nodiscard]] std::optional<double> confidenceFromPayload(const Json* value);
// "1 earlier message in this thread", "3 earlier messages in this thread", nothing for 0.
[[nodiscard]] std::optional<QString> threadCountLine(const Json* value);

// Review replies.
[[nodiscard]] QString starLine(std::optional<qint64> rating);
[[nodiscard]] QString humanizeReviewProvider(const QString& code);
// "iOS", "Android" or nothing.
[[nodiscard]] std::optional<QString> surfaceLabel(const QString& surface);

// Direct-message and comment replies.
[[nodiscard]] QString messageModeLabel(const QString& mode);
// "Name · @handle", "@handle" or the name alone (a digits-only handle or one equal to the name
// is left out).
[[nodiscard]] QString commentAuthorLine(const QString& name, const QString& handle);

// Calendar actions.
struct CalendarEvent {
    QString title;
    QString organizer;
    QString when;
    QString duration;
};
// Each element's text form, empty ones left out; not a list gives nothing.
[[nodiscard]] QStringList asStringList(const Json* value);
[[nodiscard]] CalendarEvent conflictEvent(const Json& value,
                                          const QString& fallbackTitle = QStringLiteral("Event"));
// The event already on the calendar of a conflict payload.
[[nodiscard]] CalendarEvent existingConflictEvent(const Json& payload);
[[nodiscard]] QStringList conflictTitles(const Json* value);
// Given the lower-cased suggestion code.
[[nodiscard]] Chip suggestedActionChip(const QString& code);
// "Conflicts with: X" or "Conflicts with 2 events"; nothing without titles.
[[nodiscard]] std::optional<QString> conflictChipLabel(const QStringList& titles);

} // namespace PendingActionTexts
