#include "support/test_registry.h"

#include "theme/app_theme.h"
#include "theme/ui/styled_slider.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

// A dark card holding the slider, as the player card does.
class DarkCard final : public QWidget {
public:
    DarkCard() { resize(340, 60); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), AppTheme::tokens(this).mediaShade);
    }
};

} // namespace

class TestStyledSlider final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The media look paints the played track and the thumb white and the rest of the track
    // white at 30 % over the card, not the platform's slider.
    void mediaLookPaintsWhiteTracks()
    {
        DarkCard card;
        auto* slider = new StyledSlider(SliderStyles::onMedia, &card);
        slider->setRange(0, 1000);
        slider->setValue(500);
        slider->setGeometry(20, 16, 300, 28);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        const QImage painted = card.grab().toImage();
        const int y = 16 + 14;
        const QColor under = painted.pixelColor(5, y);
        const QColor played = painted.pixelColor(20 + 60, y);
        const QColor rest = painted.pixelColor(20 + 240, y);
        const QColor thumb = painted.pixelColor(slider->geometry().topLeft().toPointF().toPoint() +
                                                slider->thumbCentre(500).toPoint());
        QCOMPARE(played.rgb(), QColor(255, 255, 255).rgb());
        QCOMPARE(thumb.rgb(), QColor(255, 255, 255).rgb());
        const auto near = [](int seen, double expected) { return std::abs(seen - expected) <= 3; };
        QVERIFY2(near(rest.red(), under.red() + (255 - under.red()) * 0.3) &&
                     near(rest.green(), under.green() + (255 - under.green()) * 0.3) &&
                     near(rest.blue(), under.blue() + (255 - under.blue()) * 0.3),
                 qPrintable(rest.name() + QStringLiteral(" over ") + under.name()));
    }

    // A press on the track reports that place through sliderMoved (so the player seeks to it),
    // as a drag does; the keys report their steps the same way; the program's setValue (the
    // position ticks) reports nothing.
    void userMovesAreReported()
    {
        DarkCard card;
        auto* slider = new StyledSlider(SliderStyles::onMedia, &card);
        slider->setRange(0, 1000);
        slider->setGeometry(20, 16, 300, 28);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QSignalSpy moved(slider, &QAbstractSlider::sliderMoved);
        slider->setValue(100);
        QCOMPARE(moved.size(), 0);
        const QPoint at = slider->thumbCentre(750).toPoint();
        QTest::mouseClick(slider, Qt::LeftButton, {}, at);
        // Within a pixel's worth of the place pressed.
        QVERIFY2(std::abs(slider->value() - 750) <= 4,
                 qPrintable(QString::number(slider->value())));
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved.last().first().toInt(), slider->value());
        QVERIFY(!slider->isSliderDown());

        QTest::mousePress(slider, Qt::LeftButton, {}, slider->thumbCentre(200).toPoint());
        QTest::mouseMove(slider, slider->thumbCentre(400).toPoint());
        QTest::mouseRelease(slider, Qt::LeftButton, {}, slider->thumbCentre(400).toPoint());
        QVERIFY2(std::abs(slider->value() - 400) <= 4,
                 qPrintable(QString::number(slider->value())));
        QCOMPARE(moved.last().first().toInt(), slider->value());

        const int before = slider->value();
        slider->setSingleStep(10);
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Right);
        QCOMPARE(slider->value(), before + 10);
        QCOMPARE(moved.last().first().toInt(), before + 10);
    }
};

KELD_TEST(TestStyledSlider);
#include "tst_styled_slider.moc"
