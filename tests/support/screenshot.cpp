#include "support/screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

QString Screenshot::defaultFolder()
{
    return QStringLiteral("/tmp/keld-screens");
}

QString Screenshot::save(QWidget* widget, const QString& name, QSize size, const QString& folder)
{
    if (!widget || !QDir().mkpath(folder)) {
        return {};
    }
    const bool wasHidden = !widget->isVisible();
    const bool wasOffScreen = widget->testAttribute(Qt::WA_DontShowOnScreen);
    widget->resize(size);
    if (wasHidden) {
        // Layouts of a never-shown widget are not run; showing off-screen runs them.
        widget->setAttribute(Qt::WA_DontShowOnScreen, true);
        widget->show();
    }
    QCoreApplication::sendPostedEvents();
    const QPixmap pixmap = widget->grab();
    if (wasHidden) {
        widget->hide();
        widget->setAttribute(Qt::WA_DontShowOnScreen, wasOffScreen);
    }
    const QString fileName = name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)
                                 ? name
                                 : name + QLatin1String(".png");
    const QString filePath = QDir(folder).filePath(fileName);
    return pixmap.save(filePath, "PNG") ? filePath : QString();
}
