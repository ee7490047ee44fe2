#include "theme/theme_animator.h"

#include <QApplication>
#include <QVariantAnimation>
#include <QWidget>

ThemeAnimator& ThemeAnimator::instance()
{
    static auto* animator = new ThemeAnimator;
    return *animator;
}

ThemeAnimator::ThemeAnimator()
    : m_animation(new QVariantAnimation(this))
{
    m_animation->setDuration(kDurationMs);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { show(value.toDouble()); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] { repaint(true); });
}

void ThemeAnimator::setTheme(const KeldTheme& theme)
{
    m_animation->stop();
    m_from = std::make_unique<KeldTheme>(theme);
    m_to = std::make_unique<KeldTheme>(theme);
    m_current = std::make_unique<KeldTheme>(theme);
    Q_EMIT themeChanged();
    repaint(true);
}

void ThemeAnimator::animateTo(const KeldTheme& theme)
{
    if (!m_current) {
        setTheme(theme);
        return;
    }
    m_animation->stop();
    m_from = std::make_unique<KeldTheme>(*m_current);
    m_to = std::make_unique<KeldTheme>(theme);
    m_animation->setCurrentTime(0);
    m_animation->start();
    show(0.0);
}

void ThemeAnimator::show(double t)
{
    if (!m_from || !m_to) {
        return;
    }
    m_current = std::make_unique<KeldTheme>(t >= 1.0 ? *m_to : m_from->lerp(*m_to, t));
    Q_EMIT themeChanged();
    repaint(t >= 1.0);
}

void ThemeAnimator::attach(QWidget* root)
{
    if (!root || m_roots.contains(root)) {
        return;
    }
    m_roots.removeAll(nullptr);
    m_roots.append(root);
    if (m_current) {
        root->setPalette(m_current->palette());
    }
}

bool ThemeAnimator::isAnimating() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void ThemeAnimator::repaint(bool paletteToo)
{
    // Palettes propagate to every child with a change event: set them once at the end only,
    // and repaint during the frames.
    m_roots.removeAll(nullptr);
    if (paletteToo && m_current) {
        const QPalette palette = m_current->palette();
        for (const auto& root : std::as_const(m_roots)) {
            root->setPalette(palette);
        }
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible()) {
            top->update();
        }
    }
}
