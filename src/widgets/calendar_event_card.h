#pragma once

#include "models/tracked_event.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class ClampedTextLabel;
class QPaintEvent;
class ShadowUnderlay;

// One tracked calendar event: its type badge, title, optional description, a type chip and a
// time chip, over a footer of four content actions ("Tweet", "Facebook Post", "Video",
// "Poster"). Each action composes its prompt (CalendarEventTexts::prefilledText) and runs the
// card's own handler, else the default action (the app installs one that opens the voice
// conversation page); the rest of the card takes no taps.
class CalendarEventCard final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kBadgeSize = 48;

    explicit CalendarEventCard(TrackedEvent event, QWidget* parent = nullptr);
    ~CalendarEventCard() override;

    [[nodiscard]] const TrackedEvent& event() const { return m_event; }
    [[nodiscard]] QString timeText() const;
    [[nodiscard]] bool showsDescription() const;
    // The footer action of `kind`, or null.
    [[nodiscard]] QWidget* action(const QString& kind) const;
    // Replaces what an action does (default: the default action). Receives the action's prompt.
    void setOnAction(std::function<void(const QString& kind, const QString& prompt)> onAction);
    // What an action does on every card without a handler of its own; given the card. Empty
    // (the default) leaves such an action to actionTriggered alone. Interface thread only.
    static void setDefaultAction(std::function<void(QWidget* context)> action);

Q_SIGNALS:
    void actionTriggered(const QString& kind, const QString& prompt);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void trigger(const QString& kind);

    TrackedEvent m_event;
    QWidget* m_time = nullptr;
    QWidget* m_description = nullptr;
    QList<QPair<QString, QWidget*>> m_actions;
    std::function<void(const QString&, const QString&)> m_onAction;
    // A sibling: the parent may delete it before this card.
    QPointer<ShadowUnderlay> m_shadow;
};
