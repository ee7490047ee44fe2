#include "support/test_registry.h"

#include "theme/ui/themed_scroll_bar.h"

#include <QAbstractTableModel>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Rows and columns enough to overfill the view both ways; asks for more once it has been
// scrolled to an end (an item view asks its model when its bar reaches the end).
class MoreOnDemandModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    [[nodiscard]] int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : 200;
    }
    [[nodiscard]] int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : 40;
    }
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole
                   ? QVariant(QStringLiteral("%1:%2").arg(index.row()).arg(index.column()))
                   : QVariant();
    }
    [[nodiscard]] bool canFetchMore(const QModelIndex& parent) const override
    {
        return !parent.isValid() && !askedForMore;
    }
    void fetchMore(const QModelIndex&) override { askedForMore = true; }

    bool askedForMore = false;
};

using ItemViewMaker = QAbstractItemView* (*)();

QString lines(int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        text += QStringLiteral("Line %1 of a text long enough to page through\n").arg(i);
    }
    return text;
}

} // namespace

Q_DECLARE_METATYPE(ItemViewMaker)

class TestThemedScrollBar final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A lazily filled view asks its model for more when its themed bar reaches the end, as it
    // does on the bar it is made with: replacing the bar must not cut the view off from it.
    void itemViewsAskForMoreAtTheirEnd_data()
    {
        QTest::addColumn<ItemViewMaker>("make");
        QTest::addColumn<Qt::Orientation>("direction");
        QTest::newRow("a list scrolled to its bottom")
            << ItemViewMaker([]() -> QAbstractItemView* { return new QListView; }) << Qt::Vertical;
        QTest::newRow("a table scrolled to its bottom")
            << ItemViewMaker([]() -> QAbstractItemView* { return new QTableView; }) << Qt::Vertical;
        QTest::newRow("a table scrolled to its right end")
            << ItemViewMaker([]() -> QAbstractItemView* { return new QTableView; })
            << Qt::Horizontal;
    }
    void itemViewsAskForMoreAtTheirEnd()
    {
        QFETCH(ItemViewMaker, make);
        QFETCH(Qt::Orientation, direction);
        std::unique_ptr<QAbstractItemView> view(make());
        ThemedScrollBar::install(view.get());
        MoreOnDemandModel model;
        view->setModel(&model);
        view->resize(300, 240);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QScrollBar* bar =
            direction == Qt::Vertical ? view->verticalScrollBar() : view->horizontalScrollBar();
        QVERIFY(qobject_cast<ThemedScrollBar*>(bar));
        QTRY_VERIFY(bar->maximum() > 0);
        QVERIFY(!model.askedForMore);
        bar->setValue(bar->maximum());
        QVERIFY(model.askedForMore);
    }

    // A click in the track of a plain text editor's themed bar pages as far as on the bar the
    // editor is made with: a whole page of text at a time, not a rounded count of lines.
    void plainTextEditorPagesAsOnItsOwnBar()
    {
        const QString text = lines(300);
        QPlainTextEdit own;
        QPlainTextEdit themed;
        ThemedScrollBar::install(&themed);
        for (QPlainTextEdit* editor : {&own, &themed}) {
            editor->setPlainText(text);
            editor->resize(320, 200);
            editor->show();
            QVERIFY(QTest::qWaitForWindowExposed(editor));
            QTRY_VERIFY(editor->verticalScrollBar()->maximum() > 0);
            for (int page = 0; page < 4; ++page) {
                editor->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            }
        }
        QVERIFY(own.verticalScrollBar()->value() > 0);
        QCOMPARE(themed.verticalScrollBar()->value(), own.verticalScrollBar()->value());
    }
};

KELD_TEST(TestThemedScrollBar);
#include "tst_themed_scroll_bar.moc"
