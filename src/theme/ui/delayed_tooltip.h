#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QTimer>

class QWidget;

// Shows a widget's tooltip once the pointer has rested on it for a fixed wait, in place of the
// platform's own wake-up delay (whose tooltip event it swallows). Leaving, pressing or hiding the
// widget cancels a pending tooltip and hides a shown one. The text is the widget's toolTip() when
// it shows, so a text changed meanwhile ("Copied") is the one that appears. It is a child of the
// widget and dies with it.
class DelayedTooltip final : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultDelayMs = 400;

    // Installs one on `widget` (replacing the wait of one already there); returns it.
    static DelayedTooltip* install(QWidget* widget, int delayMs = kDefaultDelayMs);
    // The one installed on `widget`, or null.
    [[nodiscard]] static DelayedTooltip* of(const QWidget* widget);

    [[nodiscard]] int delayMs() const { return m_timer.interval(); }
    // The pointer rests on the widget and the wait is running.
    [[nodiscard]] bool isPending() const { return m_timer.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DelayedTooltip(QWidget* widget, int delayMs);
    void show();
    void cancel();

    QPointer<QWidget> m_widget;
    QTimer m_timer;
    QPoint m_globalPos;
    bool m_hovered = false;
};
