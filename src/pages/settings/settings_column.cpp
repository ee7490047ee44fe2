#include "pages/settings/settings_column.h"

#include "theme/ui/band_box.h"
#include "theme/ui/padded_box.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/screen_frame.h"
#include "theme/zoom_scope.h"

#include <QBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

SettingsColumn::SettingsColumn(const QMarginsF& padding, double spacing, QWidget* parent)
    : QWidget(parent)
{
    auto* box = new PaddedBox(Qt::Vertical, padding, spacing);
    m_rows = box->box();
    auto* band = new BandBox(box, [](const QWidget* context, int available) {
        return std::min(available, ZoomScope::pxi(context, kMaxWidth));
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(band);
}

void SettingsColumn::addRow(QWidget* row)
{
    m_rows->addWidget(row);
}

void SettingsColumn::addGap(double height)
{
    m_rows->addWidget(new ScaledGap(height));
}

AppScaffold* SettingsColumn::frame(QWidget* page, const QString& title, QWidget* column,
                                   bool scrollable)
{
    return ScreenFrame::install(
               page,
               {.title = title, .showBack = true, .scrollable = scrollable, .content = column})
        ->scaffold();
}
