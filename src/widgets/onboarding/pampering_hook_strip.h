#pragma once

#include "models/pampering_hook.h"

#include <QList>
#include <QWidget>

// One confident finding: a tinted pill with the hook's text and, when the source is not blank,
// "via " + source under it.
class PamperingHookPill final : public QWidget {
    Q_OBJECT
public:
    explicit PamperingHookPill(const PamperingHook& hook, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The confident hooks (at most three at or above the minimum) as a column of pills, 8 apart with
// 16 under the strip, fading and sliding in over 220 ms when first shown. Takes no space when no
// hook qualifies. A new list re-filters without animating again.
class PamperingHookStrip final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEntryMs = 220;
    // The slide starts this share of the body's height below its place.
    static constexpr double kEntryLift = 0.07;

    explicit PamperingHookStrip(QList<PamperingHook> hooks = {}, double minimum = 0.6,
                                QWidget* parent = nullptr);

    void setHooks(QList<PamperingHook> hooks);
    [[nodiscard]] const QList<PamperingHook>& shownHooks() const { return m_shown; }

private:
    void rebuild();

    QList<PamperingHook> m_hooks;
    QList<PamperingHook> m_shown;
    double m_minimum;
    QWidget* m_body = nullptr;
    bool m_animated = false;
};
