#include "support/test_registry.h"

#include "theme/app_theme.h"
#include "theme/theme_animator.h"
#include "theme/ui/tooltip_look.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

namespace {

QWidget* shownTip()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->inherits("QTipLabel") && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

} // namespace

class TestToolTipLook final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        QToolTip::hideText();
        ThemeAnimator::instance().setTheme(AppTheme::lightTheme());
    }

    // A platform tooltip paints as the rail's label: the primary text colour behind the message,
    // in either theme.
    void platformTooltipsTakeTheOneLook_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void platformTooltipsTakeTheOneLook()
    {
        QFETCH(bool, dark);
        ToolTipLook::install();
        ThemeAnimator::instance().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        QPushButton button(QStringLiteral("Help"));
        button.resize(120, 40);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QToolTip::showText(button.mapToGlobal(QPoint(10, 10)), QStringLiteral("Contact us"),
                           &button);
        QTRY_VERIFY(shownTip());
        QWidget* tip = shownTip();
        const QImage painted = tip->grab().toImage();
        // Inside the padding, left of the text, half-way down.
        const QRgb fill = painted.pixel(int(ToolTipLook::kPadX / 2), painted.height() / 2);
        QVERIFY2(channelDistance(fill, AppTheme::txtPrimary(nullptr).rgb()) < 40,
                 qPrintable(QColor(fill).name()));
        QVERIFY(channelDistance(fill, AppTheme::bg(nullptr).rgb()) > 100);
    }
};

KELD_TEST(TestToolTipLook);

#include "tst_tooltip_look.moc"
