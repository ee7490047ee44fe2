#include "support/test_registry.h"

#include "widgets/append_column.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Counts the resize events of the widgets it watches.
class AppendColumnResizeCounter final : public QObject {
public:
    int resizes = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            ++resizes;
        }
        return QObject::eventFilter(watched, event);
    }
};

// A block whose height follows its width: a word-wrapped paragraph.
QWidget* appendColumnBlock(const QString& text, QLabel** label = nullptr)
{
    auto* block = new QWidget;
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* paragraph = new QLabel(text);
    paragraph->setWordWrap(true);
    layout->addWidget(paragraph);
    if (label) {
        *label = paragraph;
    }
    return block;
}

QString appendColumnText(int words)
{
    QStringList list;
    for (int i = 0; i < words; ++i) {
        list << QStringLiteral("word%1").arg(i);
    }
    return list.join(u' ');
}

void appendColumnSettle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

} // namespace

// The column of a paged list: each page a block below the others, the blocks above untouched.
class TestAppendColumn final : public QObject {
    Q_OBJECT

    // The column in a page as a paged list has it: a scrolled column of a layout.
    struct Page {
        QScrollArea scroll;
        QPointer<AppendColumn> column;

        Page()
        {
            auto* content = new QWidget;
            auto* layout = new QVBoxLayout(content);
            column = new AppendColumn(10);
            layout->addWidget(column);
            layout->addStretch(1);
            // The scroll bar stays, so that only the test changes the column's width.
            scroll.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            scroll.setWidgetResizable(true);
            scroll.setWidget(content);
            scroll.resize(400, 300);
            scroll.show();
        }
    };

private Q_SLOTS:
    // A new page leaves the rows above as they were: no row of an earlier block is resized,
    // and the new block lies below the last one, the spacing apart, as tall as it asks.
    void anAppendedBlockLeavesTheBlocksAboveAlone()
    {
        Page page;
        QList<QWidget*> blocks;
        AppendColumnResizeCounter counter;
        for (int i = 0; i < 4; ++i) {
            QLabel* label = nullptr;
            QWidget* block = appendColumnBlock(appendColumnText(40 + i * 10), &label);
            page.column->append(block);
            appendColumnSettle();
            if (i == 0) {
                label->installEventFilter(&counter);
                block->installEventFilter(&counter);
            }
            blocks.append(block);
        }
        QCOMPARE(counter.resizes, 0);
        int y = 0;
        for (QWidget* block : blocks) {
            QCOMPARE(block->y(), y);
            QCOMPARE(block->width(), page.column->width());
            QCOMPARE(block->height(), block->heightForWidth(page.column->width()));
            QVERIFY(block->isVisible());
            y += block->height() + 10;
        }
        // The page is as tall as the blocks, so the scroll reaches the last one.
        QCOMPARE(page.column->height(), y - 10);
        QCOMPARE(page.column->heightForWidth(page.column->width()), y - 10);
    }

    // A narrower column measures every block again; a block whose text grows moves those below.
    void widthAndGrowingBlocksPlaceTheBlocksAgain()
    {
        Page page;
        QLabel* first = nullptr;
        page.column->append(appendColumnBlock(appendColumnText(30), &first));
        QWidget* second = appendColumnBlock(appendColumnText(30));
        page.column->append(second);
        appendColumnSettle();
        const int wideHeight = first->parentWidget()->height();
        const int wideSecondY = second->y();

        page.scroll.resize(220, 300);
        appendColumnSettle();
        QVERIFY(first->parentWidget()->height() > wideHeight);
        QCOMPARE(first->parentWidget()->width(), page.column->width());
        QCOMPARE(second->y(), first->parentWidget()->height() + 10);
        QVERIFY(second->y() > wideSecondY);

        const int secondY = second->y();
        first->setText(appendColumnText(90));
        appendColumnSettle();
        QCOMPARE(first->parentWidget()->height(),
                 first->parentWidget()->heightForWidth(page.column->width()));
        QCOMPARE(second->y(), first->parentWidget()->height() + 10);
        QVERIFY(second->y() > secondY);
        QCOMPARE(page.column->height(), second->geometry().bottom() + 1);
    }

    // Blocks appended while the column is hidden are placed when it shows, and a deleted block
    // leaves no gap.
    void hiddenColumnsAndDeletedBlocks()
    {
        QWidget holder;
        auto* layout = new QVBoxLayout(&holder);
        auto* column = new AppendColumn(6);
        layout->addWidget(column);
        layout->addStretch(1);
        auto* doomed = appendColumnBlock(appendColumnText(10));
        column->append(doomed);
        QWidget* kept = appendColumnBlock(appendColumnText(10));
        column->append(kept);
        holder.resize(300, 400);
        holder.show();
        appendColumnSettle();
        QVERIFY(kept->isVisible());
        QCOMPARE(kept->y(), doomed->height() + 6);

        delete doomed;
        appendColumnSettle();
        QCOMPARE(kept->y(), 0);
        QCOMPARE(column->count(), 1);
        QCOMPARE(column->heightForWidth(column->width()), kept->height());
    }
};

KELD_TEST(TestAppendColumn);
#include "tst_append_column.moc"
