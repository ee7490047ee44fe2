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
    : QWidget(parent)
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

QColor ElegantToneChip::fillColor() const
{
    const ChipStyle& s = style();
    const QColor fill =
        s.fill ? roleColor(AppTheme::tokens(this), s.fill) : elegantToneColor(m_tone);
    return s.fillOpacity >= 1 ? fill : AppTheme::withOpacity(fill, s.fillOpacity);
}

QColor ElegantToneChip::labelColor() const
{
    const ChipStyle& s = style();
    return s.label ? roleColor(AppTheme::tokens(this), s.label) : elegantToneColor(m_tone);
}

void ElegantToneChip::applyMetrics()
{
    const QMarginsF padding = style().padding;
    const int x = ZoomScope::pxi(this, padding.left());
    const int y = ZoomScope::pxi(this, padding.top());
    layout()->setContentsMargins(x, y, x, y);
    updateGeometry();
}

void ElegantToneChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedRectPath(rect(), CornerRadii::all(ZoomScope::px(this, style().radius))),
                     fillColor());
}

void ElegantToneChip::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ParentChange) {
        applyMetrics();
    }
    QWidget::changeEvent(event);
}
