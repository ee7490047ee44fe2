#include "theme/ui/centered_on_desktop.h"

#include "theme/ui/common/widget_responsive.h"
#include "theme/zoom_scope.h"
#include "utils/page_band_width.h"

#include <cmath>

CenteredOnDesktop::CenteredOnDesktop(QWidget* child, double maxWidth, double gutter,
                                     QWidget* parent)
    : BandBox(child, {}, parent)
    , m_maxWidth(maxWidth)
    , m_gutter(gutter)
{
    setObjectName(QStringLiteral("CenteredOnDesktop"));
}

int CenteredOnDesktop::ruleWidth(int available) const
{
    if (!WidgetResponsive::isExpanded(this)) {
        return available;
    }
    const double band = pageBandWidth(available, ZoomScope::px(this, m_maxWidth),
                                      m_gutter > 0 ? ZoomScope::px(this, m_gutter) : 0.0);
    return static_cast<int>(std::lround(band));
}
