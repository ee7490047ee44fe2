#include "support/screenshot.h"

#include "theme/ui/themed_scroll_bar.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace {

// Scroll areas (by class and object name) whose bars keep the platform's look on purpose.
struct PlatformBarKeeper {
    const char* className;
    const char* objectName;
};
constexpr PlatformBarKeeper kPlatformBarKeepers[] = {
    // The debug console draws its bar from its own style sheet, in the console's colours rather
    // than the theme's, as it draws the rest of the console.
    {"QListView", "DebugConsoleLines"},
};

bool keepsPlatformBar(const QAbstractScrollArea* area)
{
    return std::any_of(std::begin(kPlatformBarKeepers), std::end(kPlatformBarKeepers),
                       [area](const PlatformBarKeeper& keeper) {
                           return area->objectName() == QLatin1String(keeper.objectName) &&
                                  QLatin1String(area->metaObject()->className()) ==
                                      QLatin1String(keeper.className);
                       });
}

QString widgetName(const QWidget* widget)
{
    const QString name = QString::fromLatin1(widget->metaObject()->className());
    return widget->objectName().isEmpty() ? name : name + u'#' + widget->objectName();
}

// "Root/Child#name/.../Area#name".
QString pathFrom(const QWidget* root, const QWidget* widget)
{
    QStringList names;
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        names.prepend(widgetName(at));
        if (at == root) {
            break;
        }
    }
    return names.join(u'/');
}

} // namespace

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
    // Read while shown: a bar is shown or hidden with its range, on a posted call.
    const QStringList platformBars = platformScrollBars(widget);
    const QPixmap pixmap = widget->grab();
    if (wasHidden) {
        widget->hide();
        widget->setAttribute(Qt::WA_DontShowOnScreen, wasOffScreen);
    }
    const QString fileName = name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)
                                 ? name
                                 : name + QLatin1String(".png");
    const QString filePath = QDir(folder).filePath(fileName);
    const bool saved = pixmap.save(filePath, "PNG");
    if (!platformBars.isEmpty()) {
        const QString message = QStringLiteral("%1 shows the platform's scroll bar in:\n  %2")
                                    .arg(fileName, platformBars.join(QStringLiteral("\n  ")));
        QTest::qFail(qPrintable(message), __FILE__, __LINE__);
    }
    return saved ? filePath : QString();
}

QStringList Screenshot::platformScrollBars(const QWidget* root)
{
    QStringList found;
    if (!root) {
        return found;
    }
    const auto bars = root->findChildren<QScrollBar*>();
    for (const QScrollBar* bar : bars) {
        if (!bar->isVisible() || qobject_cast<const ThemedScrollBar*>(bar)) {
            continue;
        }
        const QAbstractScrollArea* area = nullptr;
        for (const QWidget* at = bar->parentWidget(); at && !area; at = at->parentWidget()) {
            area = qobject_cast<const QAbstractScrollArea*>(at);
        }
        if (area && keepsPlatformBar(area)) {
            continue;
        }
        const QString direction = bar->orientation() == Qt::Vertical ? QStringLiteral("vertical")
                                                                     : QStringLiteral("horizontal");
        const QWidget* served = area ? static_cast<const QWidget*>(area) : bar;
        found.append(QStringLiteral("%1 (%2 bar)").arg(pathFrom(root, served), direction));
    }
    return found;
}
