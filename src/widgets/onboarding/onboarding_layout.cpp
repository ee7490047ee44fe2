#include "widgets/onboarding/onboarding_layout.h"

#include "theme/ui/themed_scroll_bar.h"
#include "theme/zoom_scope.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

QScrollArea* OnboardingLayout::scrollColumn(QWidget* content, double maxWidth, double marginH,
                                            double marginV)
{
    auto* scroll = new QScrollArea;
    ThemedScrollBar::install(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(ZoomScope::pxi(scroll, marginH), ZoomScope::pxi(scroll, marginV),
                            ZoomScope::pxi(scroll, marginH), ZoomScope::pxi(scroll, marginV));
    row->setSpacing(0);
    auto* column = new QWidget;
    column->setMaximumWidth(ZoomScope::pxi(scroll, maxWidth));
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    columnLayout->addWidget(content);
    columnLayout->addStretch(1);
    // The column fills the row up to its maximum; the spacers share what is left, centring it.
    row->addStretch(0);
    row->addWidget(column, 1);
    row->addStretch(0);
    scroll->setWidget(holder);
    // setWidget turns the fill on; the page background shows through.
    holder->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    return scroll;
}
