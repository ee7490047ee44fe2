#include "support/test_registry.h"
#include "animation_clock.h"

#include "support/gallery_support.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/toast_action_button.h"
#include "theme/ui/toast_card.h"
#include "theme/ui/toast_close_button.h"
#include "theme/ui/toast_stack.h"
#include "theme/ui/toast_view.h"
#include "theme/ui/toasts.h"
#include "theme/zoom_scope.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace {

// A page background with cards laid out in a column, their shadows drawn as the stack does.
class Board final : public QWidget {
public:
    static constexpr int kMargin = 32;

    void add(ToastCard* card, int width)
    {
        card->setParent(this);
        card->setGeometry(kMargin, m_next, width, card->heightForWidth(width));
        m_next += card->height() + 24;
        m_cards.append(card);
    }
    [[nodiscard]] QSize fit() const
    {
        int width = 0;
        for (const ToastCard* card : m_cards) {
            width = std::max(width, card->geometry().right());
        }
        return {width + kMargin, m_next + kMargin - 24};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
        for (const ToastCard* card : m_cards) {
            const BoxDecoration shadow{Qt::transparent, Qt::transparent, 0,
                                       CornerRadii::all(ZoomScope::px(card, ToastCard::kRadius)),
                                       AppTheme::shadowThemedMd(card)};
            shadow.paint(painter, QRectF(card->geometry()));
        }
    }

private:
    QList<ToastCard*> m_cards;
    int m_next = kMargin;
};

class Page final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), AppTheme::bg(this));
        painter.setPen(AppTheme::txtTertiary(this));
        painter.setFont(AppTheme::bodyMedium.font());
        painter.drawText(rect().adjusted(32, 32, -32, -32), Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("Page content"));
    }
};

} // namespace

class TestGalleryToasts final : public QObject {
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

    void cardsInEveryVariantAndState_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void cardsInEveryVariantAndState()
    {
        QFETCH(bool, dark);
        Board board;
        AppTheme::setScopeTheme(&board, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        const auto card = [](const QString& title, const QString& message, ToastVariant variant,
                             const QStringList& actions = {}) {
            return new ToastCard(title, message, variant, actions);
        };
        auto* saved1 = card(QStringLiteral("Saved"), {}, ToastVariant::success);
        board.add(saved1, 380);
        board.add(card(QStringLiteral("Failed to save"), QStringLiteral("Please try again."),
                       ToastVariant::error),
                  380);
        board.add(card(QStringLiteral("You are offline"),
                       QStringLiteral("Changes are kept and sent when the connection returns."),
                       ToastVariant::warning),
                  380);
        auto* withAction =
            card(QStringLiteral("Note deleted"), QStringLiteral("One note was removed."),
                 ToastVariant::info, {QStringLiteral("Undo"), QStringLiteral("View")});
        board.add(withAction, 380);
        auto* pressed = card(QStringLiteral("Update ready"), {}, ToastVariant::info,
                             {QStringLiteral("Restart")});
        board.add(pressed, 380);
        board.add(card(QStringLiteral("The quarterly digest could not be prepared because one of "
                                      "the connected sources stopped answering"),
                       QStringLiteral("The service tried three times and then gave up. Open the "
                                      "sources page to see which connection needs attention, "
                                      "then try again from the digest page."),
                       ToastVariant::error),
                  380);
        board.add(card(QStringLiteral("Copied"), {}, ToastVariant::success), 280);

        // Hover and press, forced: hover on the first action and the first close button,
        // press on the second card's action and close button.
        withAction->actionButtons().first()->setAttribute(Qt::WA_UnderMouse, true);
        saved1->closeButton()->setAttribute(Qt::WA_UnderMouse, true);
        pressed->actionButtons().first()->setDown(true);
        withAction->closeButton()->setDown(true);

        // A title-only card is as tall as its badge; the texts stay inside.
        QCOMPARE(saved1->height(), 52);
        QVERIFY(withAction->height() > saved1->height());

        const QString path = Gallery::save(&board,
                                           dark ? QStringLiteral("toasts_cards_dark")
                                                : QStringLiteral("toasts_cards_light"),
                                           board.fit());
        QVERIFY(QFileInfo(path).size() > 0);
    }

    void cardAtOneHundredFiftyPercent()
    {
        Board board;
        AppTheme::setScopeTheme(&board, AppTheme::lightTheme());
        ZoomScope::setFactor(&board, 1.5);
        auto* card =
            new ToastCard(QStringLiteral("Failed to save"), QStringLiteral("Please try again."),
                          ToastVariant::error, {QStringLiteral("Retry")});
        board.add(card, 570);
        auto* small = new ToastCard(QStringLiteral("Saved"), {}, ToastVariant::success, {});
        board.add(small, 570);
        QCOMPARE(small->height(), 78);
        const QString path =
            Gallery::save(&board, QStringLiteral("toasts_cards_zoom150"), board.fit());
        QCOMPARE(card->closeButton()->width(), 54);
        QVERIFY(QFileInfo(path).size() > 0);
    }

    void windowsWithStackedToasts_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("light wide") << false << 960;
        QTest::newRow("dark wide") << true << 960;
        QTest::newRow("light narrow") << false << 480;
        QTest::newRow("dark narrow") << true << 480;
    }
    void windowsWithStackedToasts()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        OverlayHost host;
        AppTheme::setScopeTheme(&host, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        host.setPage(new Page);
        host.resize(width, 560);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        showSuccess(&host, QStringLiteral("Saved"));
        showToast(&host, QStringLiteral("Note deleted"), QStringLiteral("One note was removed."),
                  ToastVariant::info, 30s, {ToastAction{QStringLiteral("Undo"), [] {}}});
        showError(&host, QStringLiteral("Failed to save"), QStringLiteral("Please try again."));
        showWarning(&host, QStringLiteral("Session expires soon"));

        auto* entry = host.topEntry(OverlayHost::Layer::toast);
        QVERIFY(entry);
        auto* stack = qobject_cast<ToastStack*>(entry->content());
        const auto allIn = [stack] {
            const QList<ToastView*> views = stack->views();
            return std::all_of(views.begin(), views.end(),
                               [](const ToastView* v) { return v->progress() == 1.0; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(allIn(), 2000);
        for (const ToastView* view : stack->views()) {
            const QRect at(view->mapTo(&host, QPoint()), view->size());
            QCOMPARE(at.width(), width >= 600 ? 380 : width - 24);
            QCOMPARE(at.right() + 1, width - (width >= 600 ? 16 : 12));
        }
        const QString path =
            Gallery::save(&host,
                          QStringLiteral("toasts_window_%1_%2")
                              .arg(width >= 600 ? QStringLiteral("wide") : QStringLiteral("narrow"),
                                   dark ? QStringLiteral("dark") : QStringLiteral("light")),
                          host.size());
        QVERIFY(QFileInfo(path).size() > 0);
    }
};

KELD_TEST(TestGalleryToasts);
#include "tst_gallery_toasts.moc"
