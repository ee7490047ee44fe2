#pragma once

#include "state/dashboard/widget_provider.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>

// Card colours (ARGB) of the providers.
namespace WidgetColors {
inline constexpr quint32 accent = 0xFFD97548;
inline constexpr quint32 blue = 0xFF0078D4;
inline constexpr quint32 green = 0xFF0F7B0F;
inline constexpr quint32 amber = 0xFFCA5D00;
inline constexpr quint32 red = 0xFFE53E3E;
} // namespace WidgetColors

// Code points of the line-icon font that the cards show.
namespace WidgetGlyphs {
inline constexpr char32_t activity = 0xE038;
inline constexpr char32_t alarmClock = 0xE03A;
inline constexpr char32_t archive = 0xE041;
inline constexpr char32_t atSign = 0xE04E;
inline constexpr char32_t banknote = 0xE052;
inline constexpr char32_t bookOpen = 0xE05F;
inline constexpr char32_t briefcase = 0xE062;
inline constexpr char32_t calendar = 0xE063;
inline constexpr char32_t check = 0xE06C;
inline constexpr char32_t cloud = 0xE088;
inline constexpr char32_t inbox = 0xE0F7;
inline constexpr char32_t map = 0xE110;
inline constexpr char32_t messageCircle = 0xE116;
inline constexpr char32_t messageSquare = 0xE117;
inline constexpr char32_t package = 0xE129;
inline constexpr char32_t scissors = 0xE14E;
inline constexpr char32_t share = 0xE156;
inline constexpr char32_t shoppingBag = 0xE15B;
inline constexpr char32_t star = 0xE176;
inline constexpr char32_t target = 0xE180;
inline constexpr char32_t trendingUp = 0xE191;
inline constexpr char32_t userCheck = 0xE1A0;
inline constexpr char32_t users = 0xE1A4;
inline constexpr char32_t listChecks = 0xE1D0;
inline constexpr char32_t wallet = 0xE204;
inline constexpr char32_t megaphone = 0xE235;
inline constexpr char32_t egg = 0xE25D;
inline constexpr char32_t chefHat = 0xE2AC;
inline constexpr char32_t calendarDays = 0xE2B9;
inline constexpr char32_t bed = 0xE2C1;
inline constexpr char32_t calendarClock = 0xE304;
inline constexpr char32_t newspaper = 0xE348;
inline constexpr char32_t heartPulse = 0xE36E;
inline constexpr char32_t plug = 0xE37F;
inline constexpr char32_t footprints = 0xE3B9;
inline constexpr char32_t receipt = 0xE3D3;
inline constexpr char32_t warehouse = 0xE3E6;
inline constexpr char32_t workflow = 0xE425;
inline constexpr char32_t userRound = 0xE468;
inline constexpr char32_t mapPinned = 0xE53D;
inline constexpr char32_t cctv = 0xE57D;
} // namespace WidgetGlyphs

// How the providers read their module's data. A value of another kind than the reading needs
// throws JsonReadError, which costs the provider its cards of that collection.
namespace ModuleRead {
// A number of any kind truncated toward zero; absent gives 0.
[[nodiscard]] qint64 count(const nlohmann::ordered_json& data, const char* key);
// A whole number; absent gives 0.
[[nodiscard]] qint64 integer(const nlohmann::ordered_json& data, const char* key);
// A list (null when absent).
[[nodiscard]] const nlohmann::ordered_json* list(const nlohmann::ordered_json& data,
                                                 const char* key);
// Whether the value is present.
[[nodiscard]] bool has(const nlohmann::ordered_json& data, const char* key);
// The number of entries of a list; absent gives 0.
[[nodiscard]] qint64 listSize(const nlohmann::ordered_json& data, const char* key);
// A text; absent gives nothing.
[[nodiscard]] std::optional<QString> text(const nlohmann::ordered_json& data, const char* key);
// A truth value; absent gives nothing.
[[nodiscard]] std::optional<bool> flag(const nlohmann::ordered_json& data, const char* key);
// A map tested by kind: a value that is not a map reads as absent (null).
[[nodiscard]] const nlohmann::ordered_json* testedMap(const nlohmann::ordered_json& data,
                                                      const char* key);
// A map that must be one when present (null when absent).
[[nodiscard]] const nlohmann::ordered_json* map(const nlohmann::ordered_json& data,
                                                const char* key);
// Throws unless the list entry is a map; `key` names the list in the error.
void requireMapEntry(const nlohmann::ordered_json& entry, const char* key);
// The map "previewVisual" when it is a map whose "kind" is "statGrid", else null.
[[nodiscard]] const nlohmann::ordered_json* statGrid(const nlohmann::ordered_json& data);
// Text with white space removed at both ends; nothing when absent or blank.
[[nodiscard]] std::optional<QString> trimmedText(const nlohmann::ordered_json& data,
                                                 const char* key);
// The "headline" text of the "analysis" map (tested by kind), trimmed; nothing when blank.
[[nodiscard]] std::optional<QString> analysisHeadline(const nlohmann::ordered_json& data);
// The entries of the "items" list of the "actionQueue" map (tested by kind) when there is at
// least one, else the entries of "previewItems".
[[nodiscard]] qint64 queuedOrPreviewed(const nlohmann::ordered_json& data);
// "1 <one>" for exactly 1, else "<n> <many>".
[[nodiscard]] QString counted(qint64 n, const QString& one, const QString& many);
} // namespace ModuleRead

// What every typed card provider shares: no card without data, one card built by the class from
// the module data the orchestrator hands it otherwise, and a console line, with the provider's
// tag, for taps and dismissals.
class ModuleWidgetProvider : public WidgetProvider {
public:
    [[nodiscard]] QString moduleId() const override { return m_moduleId; }
    [[nodiscard]] int priority() const override { return m_priority; }
    // True when the module has data (and the class's own rule holds).
    QCoro::Task<bool> hasWidgets(ModuleData data) override;
    QCoro::Task<QList<HomeWidget>> getWidgets(ModuleData data) override;
    QCoro::Task<void> onWidgetTapped(QString cardId) override;
    QCoro::Task<void> onWidgetDismissed(QString cardId) override;

protected:
    ModuleWidgetProvider(QString moduleId, int priority, QString tag);

    // The class's own rule over present data; true unless a class says otherwise.
    [[nodiscard]] virtual bool offersCard(const nlohmann::ordered_json& data) const;
    // The card of present data.
    [[nodiscard]] virtual HomeWidget buildCard(const nlohmann::ordered_json& data) const = 0;

    // The fields every card starts from: this module's id as card id, info, medium, the given
    // colour and glyph, created now, dismissible, fresh, and the metadata built from the data.
    [[nodiscard]] static HomeWidget::Fields baseFields(const QString& cardId,
                                                       const nlohmann::ordered_json& data);

private:
    QString m_moduleId;
    int m_priority;
    QString m_tag;
};

// A queue of proposed replies ("actionQueue" items or "previewItems"): offered while either
// holds something; "All caught up" or how many items have replies ready.
class ReplyQueueWidgetProvider : public ModuleWidgetProvider {
public:
    struct Card {
        QString moduleId;
        int priority = 0;
        QString tag;
        QString title;
        char32_t icon = 0;
        // "comment" and "comments": what the queue holds, one and many.
        QString one;
        QString many;
    };

protected:
    explicit ReplyQueueWidgetProvider(Card card);

    [[nodiscard]] bool offersCard(const nlohmann::ordered_json& data) const override;
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;

private:
    Card m_card;
};
