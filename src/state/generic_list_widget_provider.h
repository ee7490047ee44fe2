#pragma once

#include "state/dashboard/widget_provider.h"

#include <QString>

// The card of a module that needs nothing more than its name and how much its preview holds:
// the preview items, stat grid or analysis are drawn by the home page from the card's metadata.
// One instance per configured module; its fields never change. Writes no line for taps and
// dismissals. Fails, as every card provider does, on a "previewItems", "stats" or
// "previewRemainder" of the wrong kind.
class GenericListWidgetProvider final : public WidgetProvider {
public:
    enum class PriorityClass { Low, Medium, High };

    // icon: a code point of the line-icon font.
    GenericListWidgetProvider(QString moduleId, QString title, int priority, char32_t icon,
                              QString itemNoun);

    [[nodiscard]] QString moduleId() const override { return m_moduleId; }
    [[nodiscard]] int priority() const override { return m_priority; }
    // The module has data and holds preview items, a stat grid with stats, or an analysis.
    QCoro::Task<bool> hasWidgets(ModuleData data) override;
    // The module's one card, or none (see hasWidgets).
    QCoro::Task<QList<HomeWidget>> getWidgets(ModuleData data) override;
    QCoro::Task<void> onWidgetTapped(QString cardId) override;
    QCoro::Task<void> onWidgetDismissed(QString cardId) override;
    [[nodiscard]] const QString& title() const { return m_title; }
    [[nodiscard]] char32_t icon() const { return m_icon; }
    // The plural noun of the counted items ("reservations").
    [[nodiscard]] const QString& itemNoun() const { return m_itemNoun; }

    // The card's band: high from 12, medium from 7, low below.
    [[nodiscard]] PriorityClass priorityClass() const { return priorityClassFor(m_priority); }
    [[nodiscard]] static PriorityClass priorityClassFor(int priority);

private:
    QString m_moduleId;
    QString m_title;
    int m_priority;
    char32_t m_icon;
    QString m_itemNoun;
};
