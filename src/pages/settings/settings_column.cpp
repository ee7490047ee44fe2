#include "pages/settings/settings_column.h"

#include "theme/ui/band_box.h"
#include "theme/ui/padded_box.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/shell/app_scaffold.h"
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
    AppScaffold::Params params;
    params.title = title;
    params.body = column;
    params.showBack = true;
    params.scrollable = scrollable;
    auto* scaffold = new AppScaffold(std::move(params));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold);
    return scaffold;
}
