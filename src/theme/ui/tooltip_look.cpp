#include "theme/ui/tooltip_look.h"

#include "theme/app_theme.h"
#include "theme/text_styles.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

namespace {
QString rgba(const QColor& c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}
} // namespace

void ToolTipLook::install()
{
    static ToolTipLook* look = nullptr;
    if (!look) {
        look = new ToolTipLook(qApp);
        qApp->installEventFilter(look);
    }
}

namespace {
QString lookSheet()
{
    const QColor fill =
        AppTheme::withOpacity(AppTheme::txtPrimary(nullptr), ToolTipLook::kFillOpacity);
    const QColor text = AppTheme::bg(nullptr);
    // Declarations without a selector: they apply to the tooltip itself, whatever class name
    // the style sheets match it by.
    return QStringLiteral("background-color: %1; color: %2; border: none; border-radius: %3px; "
                          "padding: %4px %5px;")
        .arg(rgba(fill), rgba(text))
        .arg(ToolTipLook::kRadius)
        .arg(ToolTipLook::kPadY)
        .arg(ToolTipLook::kPadX);
}
} // namespace

void ToolTipLook::apply(QWidget* tip)
{
    // The platform tooltip is a window of its own: the theme of the app's windows is the one.
    tip->setFont(TextStyles::captionEmphasis.font(1.0));
    // The padding alone sets the room around the message.
    if (auto* label = qobject_cast<QLabel*>(tip)) {
        label->setMargin(0);
        label->setIndent(0);
    }
    const QString sheet = lookSheet();
    if (tip->styleSheet() != sheet) {
        tip->setStyleSheet(sheet);
    }
}

bool ToolTipLook::eventFilter(QObject* watched, QEvent* event)
{
    // The tooltip polishes itself as it is built, before it measures its text; placing it over
    // a control, it puts an empty style sheet of its own in place and measures again, and that
    // change of style comes here first.
    if ((event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) &&
        watched->isWidgetType() && watched->inherits("QTipLabel")) {
        auto* tip = static_cast<QWidget*>(watched);
        if (tip->styleSheet() != lookSheet()) {
            apply(tip);
        }
    }
    return QObject::eventFilter(watched, event);
}
