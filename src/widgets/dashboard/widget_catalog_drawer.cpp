#include "widgets/dashboard/widget_catalog_drawer.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/styled_text_label.h"

#include <QVBoxLayout>

QCoro::Task<void> showWidgetCatalogDrawer(QWidget* context, std::function<void()> onChanged)
{
    Q_UNUSED(onChanged);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* text = new StyledTextLabel(
        QObject::tr("Choose the cards your home shows and the order they come in."),
        AppTheme::bodyMedium, [](const QWidget* w) { return AppTheme::txtSecondary(w); });
    text->setWordWrap(true);
    column->addWidget(text);
    ElegantSheetOptions options;
    options.title = QObject::tr("Edit widgets");
    (void)co_await showElegantSheet(context, body, options);
}
