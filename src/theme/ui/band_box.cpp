#include "theme/ui/band_box.h"

#include <QEvent>

#include <algorithm>

BandBox::BandBox(QWidget* child, WidthRule rule, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
    , m_rule(std::move(rule))
{
    if (m_child) {
        m_child->setParent(this);
        m_child->installEventFilter(this);
        // The child shows with the box. Shown here, before the box has a parent and a size, it
        // would be laid out at the default size first (a text inside measuring itself at a width
        // it never gets); only a child hidden on purpose needs telling.
        if (m_child->isHidden() && m_child->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            m_child->show();
        }
    }
    // A scroll area asks a layout-less widget's policy, not hasHeightForWidth(), whether it
    // trades height for width; without the flag it gives the child its minimum height only.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int BandBox::ruleWidth(int available) const
{
    return m_rule ? m_rule(this, available) : available;
}

int BandBox::bandWidthFor(int available) const
{
    return std::clamp(ruleWidth(available), 0, std::max(0, available));
}

void BandBox::placeChild()
{
    // A box not given a size yet has only the default one: placing the child there would tell
    // it a width it will never get (and a text inside would measure itself at it).
    if (!m_child || (!testAttribute(Qt::WA_Resized) && !isVisible())) {
        return;
    }
    const int band = bandWidthFor(width());
    m_child->setGeometry((width() - band) / 2, 0, band, height());
}

QSize BandBox::sizeHint() const
{
    return m_child ? m_child->sizeHint() : QSize(0, 0);
}

QSize BandBox::minimumSizeHint() const
{
    return m_child ? m_child->minimumSizeHint() : QSize(0, 0);
}

bool BandBox::hasHeightForWidth() const
{
    return m_child && m_child->hasHeightForWidth();
}

int BandBox::heightForWidth(int width) const
{
    return m_child ? m_child->heightForWidth(bandWidthFor(width)) : -1;
}

void BandBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChild();
}

bool BandBox::event(QEvent* event)
{
    switch (event->type()) {
    // A zoom change arrives as a font change; a window moving across the wide threshold
    // arrives as a layout request from the rule's caller.
    case QEvent::FontChange:
    case QEvent::LayoutRequest:
    case QEvent::Show:
        placeChild();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool BandBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_child && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
    }
    return QWidget::eventFilter(watched, event);
}
