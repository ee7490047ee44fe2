#include "support/test_clock.h"
#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "models/bound_decision_summary.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/bound_decision_row.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/calendar_event_card.h"
#include "widgets/task_meta_chips.h"
#include "widgets/task_status_pill.h"
#include "widgets/task_tag_chip.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

void taskChipsTap(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                      QPoint(widget->width() / 2, widget->height() / 2));
}

TrackedEvent trackedEvent(std::optional<QString> description)
{
    return TrackedEvent(
        TrackedEvent::Fields{.title = QStringLiteral("Town hall"),
                             .description = std::move(description),
                             .date = Timestamp::fromMicrosSinceEpoch(
                                 TestClock::kDefaultStartMicros + 30LL * 3600 * 1000000, true),
                             .type = EventType::Meeting});
}

// `top` painted over the opaque `below`.
QColor taskChipsOver(const QColor& top, const QColor& below)
{
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
                            float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

// The WCAG 2 contrast ratio of two opaque colours.
double taskChipsContrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class TestTaskChips final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tagRow_data()
    {
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<int>("maxVisible");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("overflow");
        const QStringList five{"a", "b", "c", "d", "e"};
        QTest::newRow("five over three") << five << 3 << QStringList{"a", "b", "c"} << "+2";
        QTest::newRow("three fit") << five.mid(0, 3) << 3 << five.mid(0, 3) << "";
        QTest::newRow("fewer than allowed") << five.mid(0, 2) << 4 << five.mid(0, 2) << "";
        QTest::newRow("empty") << QStringList{} << 3 << QStringList{} << "";
    }
    void tagRow()
    {
        QFETCH(QStringList, tags);
        QFETCH(int, maxVisible);
        QFETCH(QStringList, shown);
        QFETCH(QString, overflow);
        TaskTagChipRow row(tags, maxVisible);
        QCOMPARE(row.shownTags(), shown);
        QCOMPARE(row.overflowText(), overflow);
        if (tags.isEmpty()) {
            QCOMPARE(row.sizeHint(), QSize(0, 0));
        }
    }

    void statusPill_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("secondaryTone");
        QTest::newRow("known") << "BLOCKED"
                               << "Stuck" << false;
        QTest::newRow("other wording uses the secondary text colour")
            << "WAITING_ON_VENDOR"
            << "Waiting On Vendor" << true;
    }
    void statusPill()
    {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(bool, secondaryTone);
        TaskStatusPill pill(status);
        QCOMPARE(pill.label(), label);
        QCOMPARE(pill.tone() == AppTheme::txtSecondary(&pill), secondaryTone);
    }

    // Every status reads at WCAG AA (4.5:1) on its pill, in both themes and on both surfaces a
    // pill sits on: the label's colour against the pill's fill over a card and over a page.
    void statusPillContrast_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("dark");
        for (const char* status :
             {"PENDING", "IN_PROGRESS", "BLOCKED", "COMPLETED", "DONE", "CANCELLED", "ON_HOLD"}) {
            for (const bool dark : {false, true}) {
                QTest::addRow("%s %s", status, dark ? "dark" : "light")
                    << QString::fromLatin1(status) << dark;
            }
        }
    }
    void statusPillContrast()
    {
        QFETCH(QString, status);
        QFETCH(bool, dark);
        QWidget root;
        AppTheme::setScopeTheme(&root, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        auto* pill = new TaskStatusPill(status, nullptr, &root);
        QCOMPARE(AppTheme::isDark(pill), dark);
        auto* label = pill->findChild<StyledTextLabel*>();
        QVERIFY(label);
        const QColor text = label->textColor();
        QCOMPARE(text, pill->tone());
        const QColor fill = pill->decoration().fill;
        for (const QColor& surface : {AppTheme::bgCard(pill), AppTheme::bg(pill)}) {
            const QColor under = taskChipsOver(fill, surface);
            const double ratio = taskChipsContrast(taskChipsOver(text, under), under);
            QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                                  .arg(text.name(QColor::HexArgb), under.name(),
                                                       QString::number(ratio))));
        }
    }

    void metaLabel()
    {
        TaskMetaIconLabel due(
            AppIcons::calendar, QStringLiteral("No deadline"),
            [](const QWidget*) { return QColor(Qt::red); }, true);
        QCOMPARE(due.label(), QStringLiteral("No deadline"));
        QVERIFY(due.isEmphasized());
    }

    void eventCard_data()
    {
        QTest::addColumn<std::optional<QString>>("description");
        QTest::addColumn<bool>("shows");
        QTest::newRow("with a description")
            << std::optional<QString>(QStringLiteral("Bring flyers")) << true;
        QTest::newRow("without one") << std::optional<QString>() << false;
        QTest::newRow("empty one") << std::optional<QString>(QString()) << false;
    }
    void eventCard()
    {
        QFETCH(std::optional<QString>, description);
        QFETCH(bool, shows);
        TestClock clock;
        CalendarEventCard card(trackedEvent(description));
        QCOMPARE(card.showsDescription(), shows);
        QCOMPARE(card.timeText(), QStringLiteral("Tomorrow"));
    }

    void eventCardActions()
    {
        TestClock clock;
        CalendarEventCard card(trackedEvent(std::nullopt));
        card.resize(520, card.sizeHint().height());
        card.show();
        QStringList seen;
        card.setOnAction([&seen](const QString& kind, const QString& prompt) {
            seen.append(kind + QStringLiteral(": ") + prompt.section(QLatin1Char(' '), 0, 7));
        });
        for (const char* kind : {"Tweet", "Facebook Post", "Video", "Poster"}) {
            QVERIFY(card.action(QLatin1String(kind)));
        }
        taskChipsTap(card.action(QStringLiteral("Tweet")));
        taskChipsTap(card.action(QStringLiteral("Poster")));
        QCOMPARE(seen,
                 (QStringList{
                     QStringLiteral("Tweet: Create a compelling tweet about the Meeting event:"),
                     QStringLiteral("Poster: Design content for a poster promoting the Meeting")}));
    }

    void eventCardDefaultAction()
    {
        TestClock clock;
        QList<QWidget*> contexts;
        CalendarEventCard::setDefaultAction(
            [&contexts](QWidget* context) { contexts.append(context); });
        const auto restore = qScopeGuard([] { CalendarEventCard::setDefaultAction({}); });
        CalendarEventCard plain(trackedEvent(std::nullopt));
        CalendarEventCard handled(trackedEvent(std::nullopt));
        int handledCalls = 0;
        handled.setOnAction([&handledCalls](const QString&, const QString&) { ++handledCalls; });
        for (CalendarEventCard* card : {&plain, &handled}) {
            card->resize(520, card->sizeHint().height());
            card->show();
        }
        QSignalSpy announced(&plain, &CalendarEventCard::actionTriggered);
        taskChipsTap(plain.action(QStringLiteral("Video")));
        taskChipsTap(handled.action(QStringLiteral("Video")));
        // The card's own handler wins; the default action runs only for the card without one.
        QCOMPARE(contexts, (QList<QWidget*>{&plain}));
        QCOMPARE(handledCalls, 1);
        QCOMPARE(announced.size(), 1);

        CalendarEventCard::setDefaultAction({});
        taskChipsTap(plain.action(QStringLiteral("Video")));
        // Without a default action the tap is only announced.
        QCOMPARE(contexts, (QList<QWidget*>{&plain}));
        QCOMPARE(announced.size(), 2);
    }

    void boundDecisionRow()
    {
        int taps = 0;
        BoundDecisionRow row(BoundDecisionSummary(BoundDecisionSummary::Fields{
                                 .id = QStringLiteral("d1"),
                                 .summary = QStringLiteral("Reply to every review within a day"),
                                 .scope = QStringLiteral("Google reviews")}),
                             [&taps] { ++taps; });
        row.resize(420, row.sizeHint().height());
        row.show();
        QCOMPARE(row.summaryText(), QStringLiteral("Reply to every review within a day"));
        QCOMPARE(row.scopeChip()->label(), QStringLiteral("Google reviews"));
        QCOMPARE(row.scopeChip()->tone(), ElegantTone::neutral);
        QVERIFY(!row.scopeChip()->isSolid());
        taskChipsTap(&row);
        QCOMPARE(taps, 1);
    }
};

KELD_TEST(TestTaskChips);
#include "tst_task_chips.moc"
