#include "support/gallery_support.h"
#include "support/test_registry.h"

#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_choice_card.h"

#include <QGridLayout>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

const QColor kAccent(0x2E, 0x7D, 0x32);

ElegantChoiceCard::Data cardData(const QString& title = QStringLiteral("Try the new flow"))
{
    return {title, QStringLiteral("Walk through the new onboarding"), AppIcons::stars, kAccent};
}

// A themed page holding one card at full width.
struct CardPage {
    QWidget page;
    ElegantChoiceCard* card;

    CardPage(bool dark, ChoiceCardLayout layout)
    {
        AppTheme::setScopeTheme(&page, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        card = new ElegantChoiceCard(cardData(), layout);
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(10, 10, 10, 10);
        column->addWidget(card);
        column->addStretch(1);
        page.resize(480, layout == ChoiceCardLayout::horizontal ? 140 : 240);
        page.show();
    }
};

int distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// What the chevron paints, read from a grab of the whole card: the most strongly inked pixel
// (farthest from the card's fill) and the leftmost column holding clear ink.
struct ChevronInk {
    QColor strongest;
    int left = -1;
};

ChevronInk chevronInk(ElegantChoiceCard* card)
{
    const QImage image = card->grab().toImage();
    const QRect box = card->chevron()->geometry();
    const QColor fill = AppTheme::bgCard(card);
    ChevronInk ink;
    int best = 0;
    for (int x = box.left(); x <= box.right(); ++x) {
        for (int y = box.top(); y <= box.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            const int d = distance(c, fill);
            if (d > best) {
                best = d;
                ink.strongest = c;
            }
            if (d > 60 && ink.left < 0) {
                ink.left = x;
            }
        }
    }
    return ink;
}

} // namespace

class TestChoiceCard final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chevronTakesTheAccentAndMovesWhileHovered_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void chevronTakesTheAccentAndMovesWhileHovered()
    {
        QFETCH(bool, dark);
        CardPage stage(dark, ChoiceCardLayout::horizontal);
        ElegantChoiceCard* card = stage.card;
        QVERIFY(card->chevron() != nullptr);
        const QColor rest = roleColor(AppTheme::tokens(card), ChoiceCardStyles::entry.chevron);
        const QColor accent = AppTheme::accentText(card, kAccent);
        QVERIFY(distance(rest, accent) > 60);

        const ChevronInk atRest = chevronInk(card);
        QVERIFY(atRest.left >= 0);
        QVERIFY2(distance(atRest.strongest, rest) < distance(atRest.strongest, accent),
                 qPrintable(atRest.strongest.name()));

        Gallery::hover(card);
        const ChevronInk hovered = chevronInk(card);
        QVERIFY2(distance(hovered.strongest, accent) < distance(hovered.strongest, rest),
                 qPrintable(hovered.strongest.name()));
        QCOMPARE(hovered.left - atRest.left, int(ChoiceCardStyles::entry.chevronNudge));
    }

    void stackedCardHasNoChevron()
    {
        CardPage stage(false, ChoiceCardLayout::vertical);
        QVERIFY(stage.card->chevron() == nullptr);
        QCOMPARE(stage.card->cardLayout(), ChoiceCardLayout::vertical);
    }

    void keyboardAndPointerChoose_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("space") << int(Qt::Key_Space);
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter on the keypad") << int(Qt::Key_Enter);
    }
    void keyboardAndPointerChoose()
    {
        QFETCH(int, key);
        CardPage stage(false, ChoiceCardLayout::horizontal);
        ElegantChoiceCard* card = stage.card;
        QVERIFY(card->focusPolicy() & Qt::TabFocus);
        QCOMPARE(card->accessibleName(), cardData().title);
        QCOMPARE(card->accessibleDescription(), cardData().description);
        int chosen = 0;
        connect(card, &ElegantChoiceCard::chosen, this, [&chosen] { ++chosen; });
        card->setFocus(Qt::TabFocusReason);
        QTest::keyClick(card, Qt::Key(key));
        QCOMPARE(chosen, 1);
        // A press dragged off the card chooses nothing.
        QTest::mousePress(card, Qt::LeftButton, {}, card->rect().center());
        QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(-20, -20));
        QCOMPARE(chosen, 1);
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
        QCOMPARE(chosen, 2);
    }

    void listLiesByCountAndSurvivesAChoiceThatRebuildsIt_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("grid");
        QTest::newRow("one card in a row") << 1 << false;
        QTest::newRow("three cards in rows") << 3 << false;
        QTest::newRow("four cards in a grid") << 4 << true;
        QTest::newRow("five cards in a grid") << 5 << true;
    }
    void listLiesByCountAndSurvivesAChoiceThatRebuildsIt()
    {
        QFETCH(int, count);
        QFETCH(bool, grid);
        QWidget page;
        auto* column = new QVBoxLayout(&page);
        QPointer<QWidget> list;
        QStringList picked;
        QList<ElegantChoiceCard::Choice> choices;
        for (int i = 0; i < count; ++i) {
            const QString title = QStringLiteral("Card %1").arg(i);
            // Choosing replaces the list, as a page moving to its next question does.
            choices.append({cardData(title), [&list, &picked, title] {
                                picked.append(title);
                                delete list.data();
                            }});
        }
        list = ElegantChoiceCard::list(choices);
        column->addWidget(list);
        page.resize(640, 600);
        page.show();

        const QList<ElegantChoiceCard*> cards = list->findChildren<ElegantChoiceCard*>();
        QCOMPARE(cards.size(), count);
        auto* gridLayout = qobject_cast<QGridLayout*>(list->layout());
        QCOMPARE(gridLayout != nullptr, grid);
        for (int i = 0; i < count; ++i) {
            auto* card = qobject_cast<ElegantChoiceCard*>(list->layout()->itemAt(i)->widget());
            QVERIFY(card);
            QCOMPARE(card->title(), QStringLiteral("Card %1").arg(i));
            QCOMPARE(card->cardLayout(),
                     grid ? ChoiceCardLayout::vertical : ChoiceCardLayout::horizontal);
            if (grid) {
                int row = 0;
                int col = 0;
                int rowSpan = 0;
                int colSpan = 0;
                gridLayout->getItemPosition(i, &row, &col, &rowSpan, &colSpan);
                QCOMPARE(QPoint(col, row), QPoint(i % 2, i / 2));
            }
        }
        QTest::mouseClick(cards.last(), Qt::LeftButton);
        QCOMPARE(picked, QStringList{QStringLiteral("Card %1").arg(count - 1)});
        QVERIFY(list.isNull());
    }
};

KELD_TEST(TestChoiceCard);
#include "tst_choice_card.moc"
