#include "support/test_registry.h"

#include "theme/ui/overlay_host.h"
#include "theme/ui/shell/focus_keeper.h"
#include "theme/ui/shell/windows_caption_overlay.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A part of a page: a field and a button, named after the part.
QWidget* makePart(const QString& name)
{
    auto* part = new QWidget;
    part->setObjectName(name);
    auto* layout = new QVBoxLayout(part);
    auto* field = new QLineEdit;
    field->setObjectName(name + QStringLiteral("Field"));
    auto* button = new QPushButton(name);
    button->setObjectName(name + QStringLiteral("Button"));
    layout->addWidget(field);
    layout->addWidget(button);
    return part;
}

// A composer: a text field that grows to lines of its own and a send button under it, below
// `top` pixels of room.
QWidget* makeComposer(int top)
{
    auto* part = new QWidget;
    auto* layout = new QVBoxLayout(part);
    layout->setContentsMargins(0, top, 0, 0);
    auto* text = new QPlainTextEdit;
    text->setObjectName(QStringLiteral("ComposerText"));
    text->setFixedHeight(40);
    auto* send = new QPushButton(QStringLiteral("Send"));
    send->setObjectName(QStringLiteral("ComposerSend"));
    layout->addWidget(text);
    layout->addWidget(send);
    layout->addStretch(1);
    return part;
}

// The application's window in small: an overlay host with its focus keeper, whose page is the
// caption overlay around a page of a header button, a slot holding one part (a stack, so a part
// can also be hidden and another shown in its place) and, when asked, a footer button.
class FocusWindow final : public QWidget {
public:
    OverlayHost* host = new OverlayHost;
    WindowsCaptionOverlay* overlay = nullptr;
    QWidget* page = new QWidget;
    QVBoxLayout* pageLayout = new QVBoxLayout(page);
    QStackedWidget* slot = new QStackedWidget;

    explicit FocusWindow(bool withFooter)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host);
        FocusKeeper::install(host);
        auto* header = new QPushButton(QStringLiteral("Header"));
        header->setObjectName(QStringLiteral("Header"));
        pageLayout->setContentsMargins(0, 80, 0, 0);
        pageLayout->addWidget(header);
        pageLayout->addWidget(slot);
        slot->addWidget(makePart(QStringLiteral("Old")));
        if (withFooter) {
            auto* footer = new QPushButton(QStringLiteral("Footer"));
            footer->setObjectName(QStringLiteral("Footer"));
            pageLayout->addWidget(footer);
        }
        overlay = new WindowsCaptionOverlay(page);
        host->setPage(overlay);
        resize(900, 600);
        show();
    }

    [[nodiscard]] QList<QWidget*> captionButtons() const
    {
        return {overlay->minimizeButton(), overlay->maximizeButton(), overlay->closeButton()};
    }
};

QString focusedName()
{
    QWidget* w = QApplication::focusWidget();
    return w ? (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                          : w->objectName())
             : QStringLiteral("(none)");
}

} // namespace

class TestFocusKeeper final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aRebuiltPartHandsTheFocusToItsReplacement_data()
    {
        QTest::addColumn<QString>("rebuild");
        QTest::addColumn<bool>("withFooter");
        QTest::addColumn<QString>("expected");
        // The control built where the focused one was takes the focus.
        // Deleted: Qt drops the focus altogether.
        QTest::newRow("part deleted, a new one in its place") << "delete" << false << "NewButton";
        // Hidden behind the new part of a stack: the stack hands the focus to the new part's first
        // control, and that stays (without it, the caption buttons when the part was last).
        QTest::newRow("part hidden as the last of the page") << "hide" << false << "NewField";
        QTest::newRow("part hidden with a control after it") << "hide" << true << "NewField";
        QTest::newRow("part deleted with a control after it") << "delete" << true << "NewButton";
        // As the part goes, the focus is thrown to a control elsewhere in the window (a list
        // that scrolls to its end): it still goes to the part built in its place.
        QTest::newRow("focus thrown out of the part as it goes")
            << "delete-and-throw" << true << "NewButton";
        // Nothing where the focused control was: the first control of the new part.
        QTest::newRow("an editor alone in the part's place") << "editor" << false << "NewField";
        // The router putting a new page in place of the old one.
        QTest::newRow("whole page replaced") << "page" << false << "NewButton";
        // The new part focused a control of its own: that stays.
        QTest::newRow("the replacement focused its editor")
            << "delete-and-focus" << false << "NewField";
    }

    void aRebuiltPartHandsTheFocusToItsReplacement()
    {
        QFETCH(QString, rebuild);
        QFETCH(bool, withFooter);
        QFETCH(QString, expected);

        FocusWindow window(withFooter);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QStringList captionFocused;
        connect(qApp, &QApplication::focusChanged, &window, [&](QWidget*, QWidget* now) {
            if (window.captionButtons().contains(now)) {
                captionFocused.append(now->accessibleName());
            }
        });

        auto* oldButton = window.findChild<QPushButton*>(QStringLiteral("OldButton"));
        QVERIFY(oldButton);
        oldButton->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(focusedName(), QStringLiteral("OldButton"));

        QWidget* old = window.slot->widget(0);
        if (rebuild == QStringLiteral("page")) {
            auto* page = new QWidget;
            auto* layout = new QVBoxLayout(page);
            layout->setContentsMargins(0, 80, 0, 0);
            layout->addWidget(makePart(QStringLiteral("New")));
            auto* overlay = new WindowsCaptionOverlay(page);
            window.overlay = overlay;
            window.host->setPage(overlay);
        } else if (rebuild == QStringLiteral("hide")) {
            window.slot->addWidget(makePart(QStringLiteral("New")));
            window.slot->setCurrentIndex(1);
            old->deleteLater();
        } else {
            delete old;
            if (rebuild == QStringLiteral("delete-and-throw")) {
                window.findChild<QPushButton*>(QStringLiteral("Footer"))
                    ->setFocus(Qt::OtherFocusReason);
            }
            QWidget* part = makePart(QStringLiteral("New"));
            window.slot->addWidget(part);
            if (rebuild == QStringLiteral("delete-and-focus")) {
                part->findChild<QLineEdit*>()->setFocus(Qt::OtherFocusReason);
            }
            if (rebuild == QStringLiteral("editor")) {
                // Only the field, at the top of the part, far from where the button was.
                delete part->findChild<QPushButton*>();
                part->setFixedHeight(300);
                static_cast<QVBoxLayout*>(part->layout())->addStretch(1);
            }
        }

        QTRY_COMPARE(focusedName(), expected);
        // Nothing moves it afterwards.
        QTest::qWait(50);
        QCOMPARE(focusedName(), expected);
        QCOMPARE(captionFocused, QStringList());
    }

    // A composer built again and laid out anew (higher up in its part than before, so that its
    // send button lies where the old text field was): the new text field takes the focus.
    void aTextFieldBuiltAgainTakesTheFocusWhereverItLies()
    {
        FocusWindow window(false);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        delete window.slot->widget(0);
        window.slot->addWidget(makeComposer(60));
        auto* text = window.findChild<QPlainTextEdit*>(QStringLiteral("ComposerText"));
        QTRY_VERIFY(text->isVisible());
        text->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(focusedName(), QStringLiteral("ComposerText"));

        delete window.slot->widget(0);
        window.slot->addWidget(makeComposer(0));

        auto* again = window.findChild<QPlainTextEdit*>(QStringLiteral("ComposerText"));
        QTRY_COMPARE(QApplication::focusWidget(), again);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("next"));
        QCOMPARE(again->toPlainText(), QStringLiteral("next"));
    }

    void tabNeverReachesTheCaptionButtons()
    {
        FocusWindow window(false);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* header = window.findChild<QPushButton*>(QStringLiteral("Header"));
        header->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(focusedName());
        }
        QCOMPARE(visited, (QStringList{"OldField", "OldButton", "Header", "OldField", "OldButton",
                                       "Header"}));
    }
};

KELD_TEST(TestFocusKeeper);

#include "tst_focus_keeper.moc"
