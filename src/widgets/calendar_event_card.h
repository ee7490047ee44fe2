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
// "Poster"). Each action composes its prompt (CalendarEventTexts::prefilledText) and opens the
// voice conversation page; the rest of the card takes no taps.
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
    // Replaces what an action does (default: SpeechPage::open). Receives the action's prompt.
    void setOnAction(std::function<void(const QString& kind, const QString& prompt)> onAction);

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
