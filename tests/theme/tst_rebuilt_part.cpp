#include "support/test_registry.h"

#include "theme/ui/rebuilt_part.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window whose first tab stop is a frame button, as the window's title bar is, above a host
// whose part is rebuilt.
struct RebuiltPartStage {
    QWidget window;
    QPushButton* frame = nullptr;
    QWidget* host = nullptr;
    QVBoxLayout* layout = nullptr;
    QPointer<QWidget> current;

    RebuiltPartStage()
    {
        auto* column = new QVBoxLayout(&window);
        frame = new QPushButton(QStringLiteral("Minimize"));
        frame->setObjectName(QStringLiteral("frame"));
        column->addWidget(frame);
        host = new QWidget;
        host->setObjectName(QStringLiteral("host"));
        layout = new QVBoxLayout(host);
        column->addWidget(host);
        window.resize(400, 300);
    }
};

// A part holding the named controls in order ("" for a part with none, a loading view).
QWidget* rebuiltPartOf(const QStringList& names)
{
    auto* part = new QWidget;
    auto* column = new QVBoxLayout(part);
    for (const QString& name : names) {
        QWidget* control = name.startsWith(QLatin1String("edit"))
                               ? static_cast<QWidget*>(new QLineEdit)
                               : static_cast<QWidget*>(new QPushButton(name));
        control->setObjectName(name);
        column->addWidget(control);
    }
    return part;
}

} // namespace

class TestRebuiltPart final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void focusStaysWithTheRebuiltPart_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QString>("expected");

        const QStringList empty;
        QTest::newRow("the control of the same name")
            << QStringList{"go", "edit-name"} << "edit-name" << QStringList{"go", "edit-name"}
            << "edit-name";
        QTest::newRow("no control of that name: the first one")
            << QStringList{"continue"} << "continue" << QStringList{"edit-bio", "save"}
            << "edit-bio";
        QTest::newRow("a part without controls: the host")
            << QStringList{"continue"} << "continue" << empty << "host";
        QTest::newRow("from the host: the first control of the next part")
            << empty << "host" << QStringList{"retry"} << "retry";
        QTest::newRow("focus elsewhere is left alone")
            << QStringList{"continue"} << "frame" << QStringList{"save"} << "frame";
    }

    void focusStaysWithTheRebuiltPart()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, focused);
        QFETCH(QStringList, after);
        QFETCH(QString, expected);

        RebuiltPartStage stage;
        swapRebuiltPart(stage.current, rebuiltPartOf(before), stage.layout);
        stage.window.show();
        QApplication::setActiveWindow(&stage.window);
        QVERIFY(QTest::qWaitForWindowActive(&stage.window));

        QWidget* start = focused == QLatin1String("host") ? stage.host
                         : focused == QLatin1String("frame")
                             ? static_cast<QWidget*>(stage.frame)
                             : stage.current->findChild<QWidget*>(focused);
        QVERIFY(start);
        start->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), start);

        QPointer<QWidget> old = stage.current;
        swapRebuiltPart(stage.current, rebuiltPartOf(after), stage.layout);
        QTRY_VERIFY(old.isNull());
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), expected);
        if (expected != QLatin1String("frame") && expected != QLatin1String("host")) {
            QVERIFY(stage.current->isAncestorOf(QApplication::focusWidget()));
        }
    }
};

KELD_TEST(TestRebuiltPart);
#include "tst_rebuilt_part.moc"
