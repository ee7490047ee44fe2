#include "widgets/onboarding/onboarding_flavor_strip.h"

#include "data/persona_role.h"
#include "state/onboarding/onboarding_flavor_lines.h"
#include "theme/app_theme.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"
#include "widgets/pulsing_dot.h"

#include <QHBoxLayout>
#include <QTimer>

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
    row->addWidget(new PulsingDot, 0, Qt::AlignVCenter);
    m_label = new StyledTextLabel(QString(), AppTheme::bodyMedium,
                                  [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignHCenter);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addStretch(1);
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
    m_index = index;
    const QString line = currentLine();
    m_label->setText(line);
    m_label->setObjectName(QStringLiteral("flavor-") + line);
    m_label->setAccessibleName(line);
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
