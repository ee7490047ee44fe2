#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/rounded_path.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

ElegantToneChip::ElegantToneChip(const QString& label, ElegantTone tone, bool solid,
                                 QWidget* parent)
    : InkTapSurface(parent)
    // The line height is Inter's own line box (ascender + descender).
    , m_label(new StyledTextLabel(
          label, TextStyles::eyebrow.withSpacing(0.3).withHeight(1.21),
          [this](const QWidget*) { return labelColor(); }, this))
    , m_tone(tone)
    , m_solid(solid)
{
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_label);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(label);
    applyMetrics();
}

ElegantToneChip::ElegantToneChip(const QString& label, const ChipStyle& style, QWidget* parent)
    : InkTapSurface(parent)
    , m_label(new StyledTextLabel(
          label, style.text, [this](const QWidget*) { return labelColor(); }, this))
    , m_tone(ElegantTone::neutral)
    , m_solid(false)
    , m_style(&style)
{
    m_label->setWordWrap(style.wraps);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(int(style.spacing));
    layout->addWidget(m_label);
    setAccessibleName(label);
    applyMetrics();
}

void ElegantToneChip::setLabel(const QString& label)
{
    m_label->setText(label);
    setAccessibleName(label);
}

QString ElegantToneChip::label() const
{
    return m_label->text();
}

void ElegantToneChip::setTone(ElegantTone tone)
{
    m_tone = tone;
    update();
    m_label->update();
}

void ElegantToneChip::setSolid(bool solid)
{
    m_solid = solid;
    update();
    m_label->update();
}

QColor ElegantToneChip::roleOrAccent(ColorRole role) const
{
    const ChipStyle& s = style();
    const KeldTokens& tokens = AppTheme::tokens(this);
    if (role) {
        return roleColor(tokens, role);
    }
    if (!s.accent) {
        return elegantToneColor(m_tone);
    }
    return s.adaptAccent ? AppTheme::accentAdapted(this, roleColor(tokens, s.accent))
                         : roleColor(tokens, s.accent);
}

QColor ElegantToneChip::fillColor() const
{
    const ChipStyle& s = style();
    const QColor fill = roleOrAccent(s.fill);
    return s.fillOpacity >= 1 ? fill : AppTheme::withOpacity(fill, s.fillOpacity);
}

QColor ElegantToneChip::borderColor() const
{
    const ChipStyle& s = style();
    const QColor border = roleOrAccent(s.border);
    return s.borderOpacity >= 1 ? border : AppTheme::withOpacity(border, s.borderOpacity);
}

QColor ElegantToneChip::labelColor() const
{
    return roleOrAccent(style().label);
}

void ElegantToneChip::applyMetrics()
{
    InkTapSurface::setRadius(CornerRadii::all(style().radius));
    setPadding(style().padding);
    updateGeometry();
}

void ElegantToneChip::paintBackground(QPainter& painter, const QPainterPath& outline)
{
    const ChipStyle& s = style();
    if (s.borderWidth <= 0) {
        painter.fillPath(outline, fillColor());
        return;
    }
    BoxDecoration d;
    d.fill = fillColor();
    d.borderColor = borderColor();
    d.borderWidth = s.borderWidth;
    d.radius = CornerRadii::all(s.radius);
    scaledDecoration(this, d).paint(painter, rect());
}

void ElegantToneChip::changeEvent(QEvent* event)
{
    // The base lays the padding out again at the new zoom.
    InkTapSurface::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        updateGeometry();
    }
}
