#include "support/test_registry.h"
#include "animation_clock.h"

#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/indeterminate_spinner.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/text_action_button.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QEnterEvent>
#include <QTest>
#include <QVBoxLayout>

namespace {
enum class ButtonKind { primary, textAction, clean, cleanLoading };

QAbstractButton* makeButton(ButtonKind kind, std::function<void()> onPressed, QWidget* parent)
{
    switch (kind) {
    case ButtonKind::primary:
        return new PrimaryButton(QStringLiteral("Save"), std::move(onPressed), parent);
    case ButtonKind::textAction:
        return new TextActionButton(QStringLiteral("Cancel"), AppTheme::labelMedium, {},
                                    std::move(onPressed), parent);
    case ButtonKind::clean:
        return new CleanButton(QStringLiteral("Connect"), CleanButtonVariant::outline,
                               std::move(onPressed), parent);
    case ButtonKind::cleanLoading: {
        auto* b = new CleanButton(QStringLiteral("Connect"), CleanButtonVariant::primary,
                                  std::move(onPressed), parent);
        b->setLoading(true);
        return b;
    }
    }
    return nullptr;
}

void hover(QWidget* w)
{
    const QPointF inside(w->width() / 2.0, w->height() / 2.0);
    QEnterEvent enter(inside, w->mapTo(w->window(), inside), w->mapToGlobal(inside));
    QCoreApplication::sendEvent(w, &enter);
}

void unhover(QWidget* w)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w, &leave);
}

class ButtonsPage final : public QWidget {
public:
    explicit ButtonsPage(bool dark)
    {
        AppTheme::setScopeTheme(this, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        resize(600, 300);
    }
};
} // namespace

class TestButtons final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase()
    {
        m_animations.take();
        AppFonts::ensureLoaded();
    }
    void cleanupTestCase() { m_animations.release(); }

    void buttonsWithoutACallbackOrLoadingIgnoreClicksAndKeys_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("withCallback");
        QTest::newRow("primary without onPressed") << int(ButtonKind::primary) << false;
        QTest::newRow("text action without onPressed") << int(ButtonKind::textAction) << false;
        QTest::newRow("clean without onPressed") << int(ButtonKind::clean) << false;
        QTest::newRow("clean loading with onPressed") << int(ButtonKind::cleanLoading) << true;
    }

    void buttonsWithoutACallbackOrLoadingIgnoreClicksAndKeys()
    {
        QFETCH(int, kind);
        QFETCH(bool, withCallback);
        ButtonsPage page(false);
        int calls = 0;
        std::function<void()> callback;
        if (withCallback) {
            callback = [&calls] { ++calls; };
        }
        QAbstractButton* button = makeButton(ButtonKind(kind), callback, &page);
        page.show();
        QVERIFY(!button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_Return);
        QTest::keyClick(button, Qt::Key_Space);
        QCOMPARE(calls, 0);
    }

    void focusedButtonsActivateWithEnterAndSpace_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("key");
        for (const auto& [name, kind] : {std::pair{"primary", ButtonKind::primary},
                                         std::pair{"text action", ButtonKind::textAction},
                                         std::pair{"clean", ButtonKind::clean}}) {
            QTest::addRow("%s, enter", name) << int(kind) << int(Qt::Key_Return);
            QTest::addRow("%s, space", name) << int(kind) << int(Qt::Key_Space);
        }
    }

    void focusedButtonsActivateWithEnterAndSpace()
    {
        QFETCH(int, kind);
        QFETCH(int, key);
        ButtonsPage page(false);
        auto* layout = new QVBoxLayout(&page);
        int calls = 0;
        QAbstractButton* button = makeButton(
            ButtonKind(kind), [&calls] { ++calls; }, &page);
        layout->addWidget(button);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QVERIFY(button->focusPolicy() & Qt::TabFocus);
        QVERIFY(!(button->focusPolicy() & Qt::ClickFocus));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
        QVERIFY(accessible);
        QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
        QCOMPARE(accessible->role(), QAccessible::Button);
        button->setFocus(Qt::TabFocusReason);
        QVERIFY(button->hasFocus());
        QTest::keyClick(button, Qt::Key(key));
        QCOMPARE(calls, 1);
    }

    // A click that rebuilds the page deletes the button inside its own release handler.
    void aButtonDeletedByItsOwnClickIsLeftAlone_data()
    {
        focusedButtonsActivateWithEnterAndSpace_data();
    }

    void aButtonDeletedByItsOwnClickIsLeftAlone()
    {
        QFETCH(int, kind);
        QFETCH(int, key);
        ButtonsPage page(false);
        auto* layout = new QVBoxLayout(&page);
        QPointer<QAbstractButton> button;
        int calls = 0;
        button = makeButton(
            ButtonKind(kind),
            [&calls, &button] {
                ++calls;
                delete button.data();
            },
            &page);
        layout->addWidget(button);
        page.show();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key(key));
        QCOMPARE(calls, 1);
        QVERIFY(!button);

        button = makeButton(
            ButtonKind(kind),
            [&calls, &button] {
                ++calls;
                delete button.data();
            },
            &page);
        layout->addWidget(button);
        button->show();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(calls, 2);
        QVERIFY(!button);
    }

    void primaryOverlayFollowsHoverAndPress()
    {
        ButtonsPage page(false);
        int calls = 0;
        auto* button = new PrimaryButton(
            QStringLiteral("Publish"), [&calls] { ++calls; }, &page);
        button->move(20, 20);
        page.show();
        QCOMPARE(button->targetOverlayAlpha(), 0);
        hover(button);
        QVERIFY(button->isHovered());
        QCOMPARE(button->targetOverlayAlpha(), 20);
        QTRY_COMPARE_WITH_TIMEOUT(button->overlayAlpha(), 20, 1000);
        QTest::mousePress(button, Qt::LeftButton);
        QCOMPARE(button->targetOverlayAlpha(), 46);
        // Releasing outside cancels: no call, no press look.
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-30, -30));
        QCOMPARE(calls, 0);
        QCOMPARE(button->targetOverlayAlpha(), 20);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(calls, 1);
        unhover(button);
        QCOMPARE(button->targetOverlayAlpha(), 0);
    }

    void primaryDisabledWhileHoveredShowsThePlainDisabledFillAtOnce()
    {
        ButtonsPage page(false);
        auto* button = new PrimaryButton(
            QStringLiteral("Save"), [] {}, &page);
        page.show();
        hover(button);
        QTRY_COMPARE_WITH_TIMEOUT(button->overlayAlpha(), 20, 1000);
        button->setOnPressed({});
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->overlayAlpha(), 0);
        QVERIFY(button->isHovered()); // kept until the pointer leaves
        QCOMPARE(button->cursor().shape(), Qt::ForbiddenCursor);
    }

    void primaryColours_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QRgb>("content");
        QTest::addColumn<QRgb>("disabledFill");
        QTest::newRow("light enabled") << false << true << QRgb(0xFFFFFFFF) << QRgb(0x14000000);
        QTest::newRow("light disabled") << false << false << QRgb(0xFF8C887F) << QRgb(0x14000000);
        QTest::newRow("dark disabled") << true << false << QRgb(0xFF7B7871) << QRgb(0x1CFFFFFF);
    }

    void primaryColours()
    {
        QFETCH(bool, dark);
        QFETCH(bool, enabled);
        ButtonsPage page(dark);
        auto* button = new PrimaryButton(QStringLiteral("Save"), &page);
        if (enabled) {
            button->setOnPressed([] {});
        }
        QTEST(button->contentColor().rgba(), "content");
        QTEST(button->disabledFill().rgba(), "disabledFill");
        QCOMPARE(button->cursor().shape(), enabled ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    }

    void primaryHeightAndWidth_data()
    {
        QTest::addColumn<bool>("topBar");
        QTest::addColumn<bool>("fill");
        QTest::addColumn<int>("height");
        QTest::newRow("intrinsic width, 44 high") << false << false << 44;
        QTest::newRow("infinite width fills the column") << false << true << 44;
        QTest::newRow("top bar is 34 high") << true << false << 34;
    }

    void primaryHeightAndWidth()
    {
        QFETCH(bool, topBar);
        QFETCH(bool, fill);
        ButtonsPage page(false);
        auto* layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        PrimaryButton* button = topBar ? PrimaryButton::topBar(QStringLiteral("Export"), [] {})
                                       : new PrimaryButton(QStringLiteral("Export"), [] {});
        if (fill) {
            button->setWidth(PrimaryButton::kFill);
        }
        layout->addWidget(button, 0, fill ? Qt::Alignment() : Qt::AlignLeft);
        layout->addStretch(1);
        page.show();
        QTEST(button->height(), "height");
        if (fill) {
            QCOMPARE(button->width(), page.width());
        } else {
            QVERIFY(button->width() < page.width() / 2);
            QCOMPARE(button->width(), button->sizeHint().width());
        }
    }

    void textActionFill_data()
    {
        QTest::addColumn<QColor>("pressedColor");
        QTest::addColumn<QColor>("hoverColor");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QRgb>("hovered");
        QTest::addColumn<QRgb>("pressed");
        QTest::newRow("defaults") << QColor() << QColor() << true << QRgb(0x1A3D4A94)
                                  << QRgb(0x266A3D94);
        QTest::newRow("only pressed given, hover keeps its default")
            << QColor(Qt::red) << QColor() << true << QRgb(0x1A3D4A94) << QRgb(0xFFFF0000);
        QTest::newRow("both given")
            << QColor(Qt::red) << QColor(Qt::green) << true << QRgb(0xFF00FF00) << QRgb(0xFFFF0000);
        QTest::newRow("disabled never fills")
            << QColor(Qt::red) << QColor(Qt::green) << false << QRgb(0) << QRgb(0);
    }

    void textActionFill()
    {
        QFETCH(QColor, pressedColor);
        QFETCH(QColor, hoverColor);
        QFETCH(bool, enabled);
        ButtonsPage page(false);
        auto* button =
            new TextActionButton(QStringLiteral("Skip"), AppTheme::labelMedium, {}, {}, &page);
        if (enabled) {
            button->setOnPressed([] {});
        }
        if (pressedColor.isValid()) {
            button->setPressedColor(pressedColor);
        }
        if (hoverColor.isValid()) {
            button->setHoverColor(hoverColor);
        }
        page.show();
        QCOMPARE(button->currentFill().alpha(), 0);
        hover(button);
        QTEST(button->currentFill().rgba(), "hovered");
        button->setDown(true);
        QTEST(button->currentFill().rgba(), "pressed");
        button->setDown(false);
        QCOMPARE(button->radius(), CornerRadii::all(4));
    }

    void cleanVariants_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("variant");
        QTest::addColumn<QRgb>("border");
        QTest::addColumn<double>("borderWidth");
        QTest::addColumn<QRgb>("content");
        QTest::addColumn<bool>("shadows");
        QTest::newRow("primary") << false << int(CleanButtonVariant::primary) << QRgb(0) << 0.0
                                 << QRgb(0xFFFFFFFF) << true;
        QTest::newRow("secondary") << false << int(CleanButtonVariant::secondary)
                                   << QRgb(0xFFEAE7E2) << 1.0 << QRgb(0xFF201C16) << true;
        QTest::newRow("outline in dark uses the light primary text")
            << true << int(CleanButtonVariant::outline) << QRgb(0xFFEFEAE0) << 1.0
            << QRgb(0xFFEFEAE0) << false;
        QTest::newRow("ghost") << false << int(CleanButtonVariant::ghost) << QRgb(0) << 0.0
                               << QRgb(0xFF201C16) << false;
    }

    void cleanVariants()
    {
        QFETCH(bool, dark);
        QFETCH(int, variant);
        QFETCH(double, borderWidth);
        QFETCH(bool, shadows);
        ButtonsPage page(dark);
        auto* button = new CleanButton(
            QStringLiteral("Go"), CleanButtonVariant(variant), [] {}, &page);
        const BoxDecoration d = CleanButton::decorationFor(button, CleanButtonVariant(variant));
        QCOMPARE(d.borderWidth, borderWidth);
        if (borderWidth > 0) {
            QTEST(d.borderColor.rgba(), "border");
        }
        QCOMPARE(d.radius, CornerRadii::all(6));
        QCOMPARE(!d.shadows.isEmpty(), shadows);
        QTEST(button->contentColor().rgba(), "content");
    }

    void cleanLoadingShowsTheSpinnerDimmed()
    {
        ButtonsPage page(false);
        int calls = 0;
        auto* button = new CleanButton(
            QStringLiteral("Save"), CleanButtonVariant::secondary, [&calls] { ++calls; }, &page);
        page.show();
        QCOMPARE(button->opacity(), 1.0);
        QVERIFY(!button->spinner()->isVisible());
        button->setLoading(true);
        QVERIFY(button->spinner()->isVisible());
        QVERIFY(button->spinner()->isAnimating());
        QCOMPARE(button->spinner()->color().rgba(), QColor(0xFF201C16).rgba());
        QCOMPARE(button->spinner()->size(), QSize(16, 16));
        QCOMPARE(button->targetOpacity(), 0.38);
        QTRY_COMPARE_WITH_TIMEOUT(button->opacity(), 0.38, 1000);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(calls, 0);
        button->setLoading(false);
        QVERIFY(!button->spinner()->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(calls, 1);
    }
};

KELD_TEST(TestButtons);
#include "tst_buttons.moc"
