#include "support/gallery_support.h"

#include "support/screenshot.h"
#include "theme/app_theme.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/zoom_scope.h"

#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QPainter>
#include <QTest>

void Gallery::Backdrop::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), AppTheme::bg(this));
}

QString Gallery::folder()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../gallery"))
        .absolutePath();
}

void Gallery::addLookRows(bool darkAt150)
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<double>("zoom");
    QTest::newRow("light") << false << 1.0;
    QTest::newRow("dark") << true << 1.0;
    QTest::newRow("light 150") << false << 1.5;
    if (darkAt150) {
        QTest::newRow("dark 150") << true << 1.5;
    }
}

QString Gallery::tag(bool dark, double zoom)
{
    return QString::fromLatin1(dark ? "dark" : "light") +
           (zoom > 1 ? QStringLiteral("_150") : QString());
}

void Gallery::applyLook(QWidget* root, bool dark, double zoom)
{
    AppTheme::setScopeTheme(root, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
    ZoomScope::setFactor(root, zoom);
}

QString Gallery::save(QWidget* root, const QString& name, QSize size)
{
    const QString path = Screenshot::save(root, name, size, folder());
    qInfo("%s", qPrintable(path));
    return path;
}

void Gallery::hover(QWidget* widget)
{
    if (auto* surface = qobject_cast<InkTapSurface*>(widget)) {
        surface->setHoveredForTest(true);
        return;
    }
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QEnterEvent enter(at, widget->mapTo(widget->window(), at), widget->mapToGlobal(at));
    QCoreApplication::sendEvent(widget, &enter);
}

QLabel* Gallery::caption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setFont(AppTheme::caption.font());
    return label;
}
