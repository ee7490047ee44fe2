#pragma once

#include "theme/box_decoration.h"
#include "theme/control_styles.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class QGraphicsOpacityEffect;
class QVariantAnimation;
class ToastCard;
struct ToastItem;

// One shown toast: its body (the standard ToastCard, or the item's custom body), its timer and
// its entry and exit animation. It enters over 220 ms on an ease-out cubic curve, fading in
// while sliding 0.4 of its own width in from the right (wide window) or 0.4 of its height up
// from below (narrow window); it leaves the same way back. The timer is not paused by hover.
//
// Leaving starts when the timer runs out, the close button or an action is pressed, or
// dismiss() is called; later requests change nothing. When the exit animation ends, `onRemove`
// runs once; the owner may delete the view from it, but only later (deleteLater).
class ToastView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 220;
    static constexpr double kSlideFraction = 0.4;
    static constexpr double kCornerRadius = ToastStyles::info.radius;

    ToastView(std::shared_ptr<const ToastItem> item, bool wide, std::function<void()> onRemove,
              QWidget* parent = nullptr);
    ~ToastView() override;

    [[nodiscard]] const std::shared_ptr<const ToastItem>& item() const { return m_item; }

    void setWide(bool wide) { m_wide = wide; }
    [[nodiscard]] bool isWide() const { return m_wide; }

    // The width on a wide window with `available` pixels, within `minWidth` and `maxWidth`:
    // the standard card takes the most it may, a custom body its size hint.
    [[nodiscard]] int widthFor(int available, int minWidth, int maxWidth) const;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

    // The curved animation value: 0 off screen, 1 fully in.
    [[nodiscard]] double progress() const { return m_progress; }
    // Where a view of `size` at rest is moved to at the current progress.
    [[nodiscard]] QPoint slideOffset(const QSize& size) const;
    [[nodiscard]] bool isLeaving() const { return m_leaving; }
    [[nodiscard]] bool isTimerRunning() const { return m_timer.isActive(); }

    // The standard card, or null for a custom body.
    [[nodiscard]] ToastCard* card() const { return m_card; }
    [[nodiscard]] QWidget* body() const { return m_body; }
    // The shadows drawn under the view (none for a custom body, which draws its own).
    [[nodiscard]] QList<BoxShadow> shadows() const;

public Q_SLOTS:
    void dismiss();

Q_SIGNALS:
    // Every animation frame, entry and exit.
    void progressChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void runAction(int index);
    void setProgress(double value);

    std::shared_ptr<const ToastItem> m_item;
    std::function<void()> m_onRemove;
    QPointer<QWidget> m_body;
    ToastCard* m_card = nullptr;
    QVariantAnimation* m_ctrl = nullptr;
    QGraphicsOpacityEffect* m_fade = nullptr;
    QTimer m_timer;
    double m_progress = 0;
    bool m_wide = true;
    bool m_leaving = false;
    bool m_removed = false;
};
