#pragma once

#include "theme/keld_theme.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QVariantAnimation;
class QWidget;

// The application's theme. animateTo() moves from the shown theme to a new one over 200 ms on a
// linear curve; every frame interpolates the theme (tokens included), emits themeChanged() and
// repaints the attached roots and the top-level windows. Controls read the interpolated theme
// through AppTheme's helpers at paint time.
class ThemeAnimator final : public QObject {
    Q_OBJECT
public:
    static constexpr int kDurationMs = 200;

    [[nodiscard]] static ThemeAnimator& instance();

    // The shown theme; null until the first animateTo() or setTheme().
    [[nodiscard]] const KeldTheme* current() const { return m_current.get(); }
    // The theme being animated to (equal to current() when idle).
    [[nodiscard]] const KeldTheme* target() const { return m_to.get(); }

    // The first theme is shown at once; later ones animate. A call during an animation starts
    // from the theme shown at that moment.
    void animateTo(const KeldTheme& theme);
    // Shows `theme` at once, stopping any animation.
    void setTheme(const KeldTheme& theme);

    // Gives `root` the palette of the shown theme on every change (for bare toolkit widgets);
    // forgotten when the root is destroyed.
    void attach(QWidget* root);

    [[nodiscard]] bool isAnimating() const;
    // The animation, for tests that step its clock with setCurrentTime().
    [[nodiscard]] QVariantAnimation* animation() const { return m_animation; }

Q_SIGNALS:
    void themeChanged();

private:
    ThemeAnimator();
    void show(double t);
    void repaint(bool paletteToo);

    std::unique_ptr<KeldTheme> m_from;
    std::unique_ptr<KeldTheme> m_to;
    std::unique_ptr<KeldTheme> m_current;
    QVariantAnimation* m_animation = nullptr;
    QList<QPointer<QWidget>> m_roots;
};
