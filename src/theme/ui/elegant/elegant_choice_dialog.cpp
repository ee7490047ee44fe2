#include "theme/ui/elegant/elegant_choice_dialog.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"

#include <QHBoxLayout>

namespace {
constexpr double kIconSize = 20;
constexpr double kIconGap = 10;

QWidget* titleRow(const QString& title, const AppIcon& icon)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* mark = new LineIconView(icon, kIconSize, &AppTheme::warningClr, row);
    mark->setObjectName(QStringLiteral("dialogIcon"));
    layout->addWidget(mark, 0, Qt::AlignTop);
    layout->addSpacing(qRound(kIconGap));
    layout->addWidget(ElegantDialogSurface::makeTitle(title), 1);
    return row;
}
} // namespace

QCoro::Task<std::optional<int>> showElegantChoiceDialog(QWidget* context, QString title,
                                                        QString body, QStringList actions,
                                                        std::optional<AppIcon> icon)
{
    auto* surface = new ElegantDialogSurface(nullptr);
    surface->setObjectName(QStringLiteral("ElegantChoiceDialog"));
    const QPointer<ElegantDialogSurface> guard(surface);

    QList<QWidget*> buttons;
    QList<double> buttonGaps;
    PrimaryButton* primary = nullptr;
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const auto choose = [guard, i] { ElegantDialogSurface::popWith(guard, int(i)); };
        if (i + 1 == actions.size()) {
            primary = ElegantDialogSurface::makePrimaryButton(actions.at(i), choose);
            buttons.append(primary);
            surface->setMainAction(choose, primary);
        } else {
            buttons.append(ElegantDialogSurface::makeSecondaryButton(actions.at(i), choose));
            buttonGaps.append(8);
        }
        buttons.last()->setObjectName(QStringLiteral("dialogAction%1").arg(i));
    }

    QList<QWidget*> children{icon ? titleRow(title, *icon)
                                  : ElegantDialogSurface::makeTitle(title)};
    QList<double> gaps;
    if (!body.isEmpty()) {
        gaps.append(8);
        children.append(ElegantDialogSurface::makeBody(body));
    }
    if (!buttons.isEmpty()) {
        gaps.append(16);
        children.append(ElegantDialogSurface::makeButtonRow(buttons, buttonGaps));
    }
    surface->setContent(ElegantDialogSurface::makeColumn(children, gaps));

    ElegantRoute::Options options;
    options.dismissible = false;
    const auto value = co_await ElegantDialogSurface::run(context, surface, options);
    co_return elegantRouteValue<int>(value);
}
