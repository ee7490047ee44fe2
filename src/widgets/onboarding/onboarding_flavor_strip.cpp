#include "widgets/onboarding/onboarding_flavor_strip.h"

#include "data/persona_role.h"
#include "state/onboarding/onboarding_flavor_lines.h"
#include "theme/app_theme.h"
#include "theme/motion.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "widgets/pulsing_dot.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTimer>
#include <QVariantAnimation>

namespace {

void setFlavorLineOpacity(QWidget* label, double opacity)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(label->graphicsEffect());
    if (opacity >= 1.0) {
        // No effect left behind: it would keep drawing the label through a buffer.
        if (effect) {
            label->setGraphicsEffect(nullptr);
        }
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(label);
        label->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

} // namespace

OnboardingFlavorStrip::OnboardingFlavorStrip(const PersonaRole* role,
                                             std::chrono::milliseconds interval, QWidget* parent)
    : QWidget(parent)
    , m_lines(OnboardingFlavorLines::linesOf(role))
    , m_roleId(role ? QString(role->id) : QString())
    , m_random(std::random_device{}())
{
    setObjectName(QStringLiteral("onboarding-flavor-strip"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 8),
                            ZoomScope::pxi(this, 16), ZoomScope::pxi(this, 8));
    row->setSpacing(ZoomScope::pxi(this, 10));
    row->addStretch(1);
    m_dot = new PulsingDot({AppTheme::tokens(this).brand.rgba(), 6, 0.45, 0.35, kDotHalfCycleMs});
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    // The two lines of a cross-fade lie in one cell, the new one above.
    auto* lines = new QWidget;
    auto* stack = new QGridLayout(lines);
    stack->setContentsMargins(0, 0, 0, 0);
    const auto line = [] {
        auto* label = new StyledTextLabel(QString(), AppTheme::bodyMedium, [](const QWidget* w) {
            return AppTheme::txtSecondary(w);
        });
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter);
        return label;
    };
    m_leaving = line();
    m_leaving->setObjectName(QStringLiteral("flavor-leaving"));
    m_leaving->hide();
    m_label = line();
    stack->addWidget(m_leaving, 0, 0);
    stack->addWidget(m_label, 0, 0);
    row->addWidget(lines, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_fade = new QVariantAnimation(this);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyCrossFade(value.toDouble()); });
    connect(m_fade, &QVariantAnimation::finished, this, [this] { applyCrossFade(1.0); });
    seed();
    if (m_lines.size() >= 2) {
        m_timer = new QTimer(this);
        m_timer->setInterval(interval);
        connect(m_timer, &QTimer::timeout, this, &OnboardingFlavorStrip::tick);
        m_timer->start();
    }
    setVisible(!m_lines.isEmpty());
}

void OnboardingFlavorStrip::seed()
{
    if (m_lines.isEmpty()) {
        m_index = 0;
        return;
    }
    std::uniform_int_distribution<int> pick(0, static_cast<int>(m_lines.size()) - 1);
    show(pick(m_random));
}

void OnboardingFlavorStrip::show(int index)
{
    const QString before = m_label->text();
    m_index = index;
    const QString line = currentLine();
    if (!before.isEmpty() && before != line) {
        m_leaving->setText(before);
        m_leaving->show();
        m_label->setText(line);
        Motion::run(m_fade, 0.0, 1.0, kCrossFadeMs, QEasingCurve::Linear);
    } else {
        m_label->setText(line);
    }
    m_label->setObjectName(QStringLiteral("flavor-") + line);
    m_label->setAccessibleName(line);
}

void OnboardingFlavorStrip::applyCrossFade(double t)
{
    m_crossFade = t;
    if (t >= 1.0) {
        m_leaving->hide();
        setFlavorLineOpacity(m_leaving, 1.0);
        setFlavorLineOpacity(m_label, 1.0);
        return;
    }
    setFlavorLineOpacity(m_label, QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t));
    setFlavorLineOpacity(m_leaving, 1.0 - QEasingCurve(QEasingCurve::InCubic).valueForProgress(t));
}

void OnboardingFlavorStrip::setRole(const PersonaRole* role)
{
    const QString id = role ? QString(role->id) : QString();
    if (id == m_roleId) {
        return;
    }
    m_roleId = id;
    m_lines = OnboardingFlavorLines::linesOf(role);
    seed();
    setVisible(!m_lines.isEmpty());
}

QString OnboardingFlavorStrip::currentLine() const
{
    if (m_lines.isEmpty()) {
        return {};
    }
    return m_lines.at(m_index % m_lines.size());
}

bool OnboardingFlavorStrip::isRotating() const
{
    return m_timer && m_timer->isActive();
}

void OnboardingFlavorStrip::tick()
{
    const int count = static_cast<int>(m_lines.size());
    if (count == 0) {
        return;
    }
    std::uniform_int_distribution<int> pick(0, count - 1);
    show(OnboardingFlavorLines::nextIndex(m_index % count, pick(m_random), count));
}
