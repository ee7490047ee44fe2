#pragma once

#include "services/widget_provider.h"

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
inline constexpr char32_t alarmClock = 0xE03A;
inline constexpr char32_t briefcase = 0xE062;
inline constexpr char32_t calendar = 0xE063;
inline constexpr char32_t check = 0xE06C;
inline constexpr char32_t target = 0xE180;
inline constexpr char32_t trendingUp = 0xE191;
inline constexpr char32_t users = 0xE1A4;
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
// "1 <one>" for exactly 1, else "<n> <many>".
[[nodiscard]] QString counted(qint64 n, const QString& one, const QString& many);
} // namespace ModuleRead

// What every typed card provider shares: the module's data read from the registered
// orchestrator (a missing orchestrator throws std::logic_error), no card without data, one card
// built by the class otherwise, and a console line, with the provider's tag, for taps and
// dismissals.
class ModuleWidgetProvider : public WidgetProvider {
public:
    [[nodiscard]] QString moduleId() const override { return m_moduleId; }
    [[nodiscard]] int priority() const override { return m_priority; }
    // True when the module has data (and the class's own rule holds).
    QCoro::Task<bool> hasWidgets() override;
    QCoro::Task<QList<HomeWidget>> getWidgets() override;
    QCoro::Task<void> onWidgetTapped(QString cardId) override;
    QCoro::Task<void> onWidgetDismissed(QString cardId) override;

    // The module's data held by the registered orchestrator, or null.
    [[nodiscard]] static std::shared_ptr<const nlohmann::ordered_json>
    moduleDataOf(const QString& moduleId);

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

// A provider whose card is not built yet: one card titled `title` whose subtitle is the
// module's "summary" text, with the module's metadata.
class StandInWidgetProvider : public ModuleWidgetProvider {
protected:
    StandInWidgetProvider(QString moduleId, int priority, QString tag, QString cardId,
                          QString title);
    [[nodiscard]] HomeWidget buildCard(const nlohmann::ordered_json& data) const override;

private:
    QString m_cardId;
    QString m_title;
};
