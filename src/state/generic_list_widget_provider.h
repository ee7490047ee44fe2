#pragma once

#include "services/widget_provider.h"

#include <QString>

// A card that shows a titled list of items, with the item count followed by the count noun.
// Stand-in: one card, titled, with the module's "summary" text and metadata; its own reading
// of the module comes with the list cards' builder. Writes no line for taps and dismissals.
class GenericListWidgetProvider final : public WidgetProvider {
public:
    enum class PriorityClass { Low, Medium, High };

    GenericListWidgetProvider(QString moduleId, QString title, int priority, QString icon,
                              QString countNoun);

    [[nodiscard]] QString moduleId() const override { return m_moduleId; }
    [[nodiscard]] int priority() const override { return m_priority; }
    QCoro::Task<bool> hasWidgets() override;
    QCoro::Task<QList<HomeWidget>> getWidgets() override;
    QCoro::Task<void> onWidgetTapped(QString cardId) override;
    QCoro::Task<void> onWidgetDismissed(QString cardId) override;
    [[nodiscard]] const QString& title() const { return m_title; }
    // An icon name of the icon set.
    [[nodiscard]] const QString& icon() const { return m_icon; }
    [[nodiscard]] const QString& countNoun() const { return m_countNoun; }

    // The card's priority: high from 12, medium from 7, low below.
    [[nodiscard]] PriorityClass priorityClass() const { return priorityClassFor(m_priority); }
    [[nodiscard]] static PriorityClass priorityClassFor(int priority);

private:
    QString m_moduleId;
    QString m_title;
    int m_priority;
    QString m_icon;
    QString m_countNoun;
};
