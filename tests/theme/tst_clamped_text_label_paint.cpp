#include "support/test_registry.h"

#include "theme/app_fonts.h"
#include "theme/text_styles.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/zoom_scope.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <memory>

namespace ClampedLabelPaintTest {

const QString kText = QStringLiteral("The quarterly plan for the coast, with every story in it");

// A label in a zoom scope of its own, in a known state.
struct Labelled {
    std::unique_ptr<QWidget> scope = std::make_unique<QWidget>();
    ClampedTextLabel* label = nullptr;
    QColor colour = Qt::black;

    Labelled(const QString& text, double zoom, bool italic, int width)
    {
        ZoomScope::setFactor(scope.get(), zoom);
        label = new ClampedTextLabel(
            text, TextStyles::readingText, [this](const QWidget*) { return colour; }, 2,
            scope.get());
        label->setItalic(italic);
        label->resize(width, label->heightForWidth(width));
    }
    ~Labelled() { ZoomScope::clear(scope.get()); }

    [[nodiscard]] QImage painted() const
    {
        QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        label->render(&painter);
        return image;
    }
};

} // namespace ClampedLabelPaintTest

class TestClampedTextLabelPaint final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }

    // A label paints the lines it shaped for its last paint again; after a change of text, zoom,
    // style or width it must paint what a label made in the new state paints, never the old
    // lines, and its colour is read anew at every paint.
    void keptLinesFollowChanges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<int>("width");
        QTest::addColumn<QColor>("colour");
        QTest::addRow("text changed")
            << QStringLiteral("A shorter line") << 1.0 << false << 220 << QColor(Qt::black);
        QTest::addRow("zoom changed")
            << ClampedLabelPaintTest::kText << 1.5 << false << 220 << QColor(Qt::black);
        QTest::addRow("made italic")
            << ClampedLabelPaintTest::kText << 1.0 << true << 220 << QColor(Qt::black);
        QTest::addRow("narrower, wrapped otherwise")
            << ClampedLabelPaintTest::kText << 1.0 << false << 120 << QColor(Qt::black);
        QTest::addRow("colour changed")
            << ClampedLabelPaintTest::kText << 1.0 << false << 220 << QColor(Qt::darkRed);
    }

    void keptLinesFollowChanges()
    {
        using namespace ClampedLabelPaintTest;
        QFETCH(QString, text);
        QFETCH(double, zoom);
        QFETCH(bool, italic);
        QFETCH(int, width);
        QFETCH(QColor, colour);

        Labelled kept(kText, 1.0, false, 220);
        const QImage before = kept.painted();
        QVERIFY(before != QImage());
        kept.label->setText(text);
        ZoomScope::setFactor(kept.scope.get(), zoom);
        kept.label->setItalic(italic);
        kept.colour = colour;
        kept.label->resize(width, kept.label->heightForWidth(width));

        Labelled fresh(text, zoom, italic, width);
        fresh.colour = colour;
        QCOMPARE(kept.label->size(), fresh.label->size());
        QCOMPARE(kept.label->shownLines(width), fresh.label->shownLines(width));
        QCOMPARE(kept.painted(), fresh.painted());
    }
};

KELD_TEST(TestClampedTextLabelPaint);
#include "tst_clamped_text_label_paint.moc"
