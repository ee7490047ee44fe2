#include "support/test_registry.h"

#include "overlay_test_window.h"

#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/primary_button.h"
#include "widgets/add_widget_entry_point.h"
#include "widgets/chat/chat_widget.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

struct Window {
    AddWidgetEntryPoint* button;
    OverlayTestWindow frame;

    explicit Window(std::function<void()> onAdded)
        : button(new AddWidgetEntryPoint(std::move(onAdded)))
        , frame({1280, 900}, pageWith(button))
    {
    }

    static QWidget* pageWith(QWidget* item)
    {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->addWidget(item, 0, Qt::AlignLeft | Qt::AlignTop);
        return page;
    }

    [[nodiscard]] ChatWidget* chat() const { return frame.window->findChild<ChatWidget*>(); }
};

} // namespace

class TestAddWidgetEntryPoint final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowSize_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<QSizeF>("expected");
        QTest::newRow("wide but short") << QSizeF(1280, 720) << QSizeF(720, 619.2);
        QTest::newRow("narrow but tall") << QSizeF(800, 1000) << QSizeF(752, 640);
        QTest::newRow("at both limits") << QSizeF(900, 800) << QSizeF(720, 640);
    }
    void windowSize()
    {
        QFETCH(QSizeF, window);
        QFETCH(QSizeF, expected);
        const QSizeF size = addWidgetChatWindowSize(window);
        QVERIFY(qFuzzyCompare(size.width(), expected.width()));
        QVERIFY(qFuzzyCompare(size.height(), expected.height()));
    }

    void closing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("close without sending") << "Close";
        QTest::newRow("done") << "Done";
        QTest::newRow("escape") << "Escape";
    }
    void closing()
    {
        QFETCH(QString, button);
        int reloads = 0;
        Window w([&reloads] { ++reloads; });
        QVERIFY(QTest::qWaitForWindowActive(w.frame.window.get()));
        QCOMPARE(w.button->toolTip(), QStringLiteral("Add new widget"));
        QTest::mouseClick(w.button, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(w.chat() && w.chat()->isVisible(), 2000);
        ChatWidget* chat = w.chat();
        QCOMPARE(chat->options().hintText, QStringLiteral("Tell me what you want me to watch..."));
        QVERIFY(!chat->options().conversationId);
        QCOMPARE(chat->presetCards().size(), 3);
        QCOMPARE(chat->options().presets.last().prompt,
                 QStringLiteral("Track my daily egg collection across all sheds."));
        QVERIFY(chat->options().autofocus);
        QPointer<ElegantRoute> route = ElegantRoute::of(chat);
        QVERIFY(route);

        // A tap on the barrier leaves the window open.
        QTest::mouseClick(route->surface(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(!route->isFinished());
        QCOMPARE(reloads, 0);

        if (button == QLatin1String("Escape")) {
            // From where the keyboard is: the window's input, once it has settled.
            QTRY_VERIFY_WITH_TIMEOUT(
                QApplication::focusWidget() &&
                    route->surface()->isAncestorOf(QApplication::focusWidget()),
                2000);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_COMPARE_WITH_TIMEOUT(reloads, 1, 2000);
            QVERIFY(!route || route->isFinished());
            return;
        }
        QWidget* target = nullptr;
        if (button == QLatin1String("Done")) {
            target = route->surface()->findChild<PrimaryButton*>();
        } else {
            for (auto* b : route->surface()->findChildren<TopBarIconButton*>()) {
                if (b->accessibleName() == QLatin1String("Close")) {
                    target = b;
                }
            }
        }
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(reloads, 1, 2000);
        QVERIFY(!route || route->isFinished());
    }
};

KELD_TEST(TestAddWidgetEntryPoint);
#include "tst_add_widget_entry_point.moc"
