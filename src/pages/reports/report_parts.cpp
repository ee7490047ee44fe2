#include "pages/reports/report_parts.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"
#include "theme/ui/band_box.h"
#include "theme/ui/themed_scroll_bar.h"
#include "theme/ui/toasts.h"
#include "state/router_state.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace ReportParts {

ColorSource primary()
{
    return [](const QWidget* w) { return AppTheme::txtPrimary(w); };
}

ColorSource secondary()
{
    return [](const QWidget* w) { return AppTheme::txtSecondary(w); };
}

ColorSource tertiary()
{
    return [](const QWidget* w) { return AppTheme::txtTertiary(w); };
}

ColorSource fixed(const QColor& colour)
{
    return [colour](const QWidget*) { return colour; };
}

ColorSource tone(ElegantTone value)
{
    if (value == ElegantTone::neutral) {
        return secondary();
    }
    return [value](const QWidget*) { return elegantToneColor(value); };
}

StyledTextLabel* text(const QString& text, const TextStyle& style, ColorSource colour,
                      const char* objectName, int lines)
{
    auto* label = new StyledTextLabel(text, style, std::move(colour));
    if (lines == 1) {
        label->setWordWrap(false);
    } else if (lines > 1) {
        label->setMaxLines(lines);
    }
    if (objectName) {
        label->setObjectName(QString::fromLatin1(objectName));
    }
    return label;
}

TextStyle sized(double size, int weight)
{
    return TextStyles::caption.withSize(size).withWeight(weight);
}

QWidget* column(QBoxLayout** layout, double spacing, const QMargins& margins)
{
    auto* box = new QWidget;
    auto* lay = new QVBoxLayout(box);
    lay->setContentsMargins(margins);
    lay->setSpacing(int(spacing));
    if (layout) {
        *layout = lay;
    }
    return box;
}

QWidget* row(QBoxLayout** layout, double spacing, const QMargins& margins)
{
    auto* box = new QWidget;
    auto* lay = new QHBoxLayout(box);
    lay->setContentsMargins(margins);
    lay->setSpacing(int(spacing));
    if (layout) {
        *layout = lay;
    }
    return box;
}

QWidget* centred(QWidget* child, double maxWidth)
{
    child->setMaximumWidth(int(maxWidth));
    // The band passes the child's size hints through at the width the child will get: a row of
    // stretches around it would hand the child a share of the hint's width instead, and a text
    // that measures itself would be laid out once more at that width for nothing.
    auto* box = new BandBox(child, [limit = int(maxWidth)](const QWidget*, int available) {
        return std::min(available, limit);
    });
    QSizePolicy policy(QSizePolicy::Preferred, child->sizePolicy().verticalPolicy());
    policy.setHeightForWidth(true);
    box->setSizePolicy(policy);
    return box;
}

QWidget* scrolling(QWidget* content, double maxWidth, int gutter, QSize room)
{
    auto* area = new QScrollArea;
    ThemedScrollBar::install(area);
    if (room.isValid() && !room.isEmpty()) {
        // Placed and shown later: sized now as it will be there (with the scroll bar a long text
        // needs), so what measures itself inside measures once, at its real width.
        const int bar = area->verticalScrollBar()->sizeHint().width();
        area->resize(room);
        area->viewport()->resize(std::max(1, room.width() - bar), room.height());
    }
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    QBoxLayout* layout = nullptr;
    QWidget* inner = column(&layout, 0, QMargins(gutter, 0, gutter, 0));
    inner->setAutoFillBackground(false);
    layout->addWidget(centred(content, maxWidth));
    layout->addStretch(1);
    area->setWidget(inner);
    return area;
}

void showToast(QWidget* page, bool success, const QString& title, const QString& message)
{
    if (success) {
        showSuccess(page, title, message);
    } else {
        showError(page, title, message);
    }
}

std::unique_ptr<ScreenContextRegistrar>
screenContext(QWidget* page, ScreenContextRegistrar::Lookup lookup, const RouterState& state,
              ScreenContextRegistrar::BuildScreenSnapshot build)
{
    if (lookup) {
        return std::make_unique<ScreenContextRegistrar>(page, std::move(lookup), state.path,
                                                        std::move(build));
    }
    return std::make_unique<ScreenContextRegistrar>(page, state, std::move(build));
}

std::unique_ptr<SingleEntityScreenContext>
detailContext(QWidget* page, ScreenContextRegistrar::Lookup lookup, const RouterState& state,
              const QString& source, SingleEntityScreenContext::SerializeEntity entity,
              const QString& title)
{
    if (lookup) {
        return std::make_unique<SingleEntityScreenContext>(page, std::move(lookup), state.path,
                                                           source, std::move(entity), title);
    }
    return std::make_unique<SingleEntityScreenContext>(page, state, source, std::move(entity),
                                                       title);
}

} // namespace ReportParts
