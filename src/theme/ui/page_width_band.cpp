#include "theme/ui/page_width_band.h"

#include "theme/ui/band_box.h"
#include "theme/ui/scroll_gutters.h"
#include "theme/zoom_scope.h"

#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

PageWidthBand::PageWidthBand(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
{
    setObjectName(QStringLiteral("PageWidthBand"));
    auto* band = new BandBox(child, [](const QWidget* context, int available) {
        const int widest = static_cast<int>(std::lround(ZoomScope::px(context, kMaxWidth)));
        return std::min(available, widest);
    });
    m_gutters = new ScrollGutters(band, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_gutters);
}
