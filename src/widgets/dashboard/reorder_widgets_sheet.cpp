#include "widgets/dashboard/reorder_widgets_sheet.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"

#include <QPointer>
#include <QVBoxLayout>

QCoro::Task<bool> showReorderWidgetsSheet(QWidget* context,
                                          std::function<void()> onOpenWidgetCatalog,
                                          QList<std::pair<QString, QString>> titles)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    int position = 1;
    for (const auto& [shapeId, title] : titles) {
        auto* row = new StyledTextLabel(QString::number(position++) + QStringLiteral(".  ") + title,
                                        AppTheme::bodyMedium,
                                        [](const QWidget* w) { return AppTheme::txtPrimary(w); });
        row->setAccessibleName(title);
        column->addWidget(row);
    }
    QPointer<QWidget> guard(body);
    bool openCatalog = false;
    auto* edit = new PrimaryButton(QObject::tr("Edit widgets"), [guard, &openCatalog] {
        if (auto* route = guard ? ElegantRoute::of(guard) : nullptr) {
            openCatalog = true;
            route->pop(false);
        }
    });
    column->addSpacing(8);
    column->addWidget(edit);
    ElegantSheetOptions options;
    options.title = QObject::tr("Reorder widgets");
    (void)co_await showElegantSheet<bool>(context, body, options);
    if (openCatalog && onOpenWidgetCatalog) {
        onOpenWidgetCatalog();
    }
    co_return false;
}
