#include "support/test_registry.h"
#include "support/test_metatypes.h"

#include "services/net/dio_exception.h"
#include "services/net/http_request.h"
#include "services/net/http_response.h"
#include "services/net/translate_error.h"
#include "support/test_clock.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/asset_icon_view.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/clean_chat_list_item.h"
#include "theme/ui/clean_notification_list_item.h"
#include "theme/ui/clean_update_list_item.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/elegant_list_row_tile.h"
#include "theme/ui/elegant/elegant_list_section_card.h"
#include "theme/ui/elegant/friendly_error_view.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/scaled_gap.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/update_thumbnail.h"
#include "utils/relative_time.h"

#include <QDateTime>
#include <QTest>
#include <QTimeZone>

#include <nlohmann/json.hpp>

#include <stdexcept>

class TestListItems final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void relativeTime_data();
    void relativeTime();
    void notificationIcon_data();
    void notificationIcon();
    void unreadAndReadNotifications();
    void scoreAndImportance_data();
    void scoreAndImportance();
    void authorAndDate_data();
    void authorAndDate();
    void moreChip_data();
    void moreChip();
    void blankSummaryWithoutThumbnailShowsOnlyTheHeader();
    void emptyStateColumn_data();
    void emptyStateColumn();
    void friendlyErrorButtons_data();
    void friendlyErrorButtons();
    void sectionCardDividers_data();
    void sectionCardDividers();
};
KELD_TEST(TestListItems);

namespace {
const QDateTime kListNow(QDate(2026, 3, 12), QTime(10, 0), Qt::UTC);

std::exception_ptr httpError(int status)
{
    HttpRequest request;
    return std::make_exception_ptr(DioException(DioExceptionType::badResponse, request,
                                                HttpResponse(status, {}, {}, nullptr),
                                                QStringLiteral("failed")));
}
} // namespace

void TestListItems::relativeTime_data()
{
    QTest::addColumn<qint64>("secondsAgo");
    QTest::addColumn<QString>("text");
    QTest::newRow("59 seconds") << qint64(59) << "Just now";
    QTest::newRow("in the future") << qint64(-3600) << "Just now";
    QTest::newRow("61 seconds") << qint64(61) << "1m ago";
    QTest::newRow("23 h 59 min: truncated, not rounded")
        << qint64(23 * 3600 + 59 * 60) << "23h ago";
    QTest::newRow("6 d 23 h") << qint64(6 * 86400 + 23 * 3600) << "6d ago";
    QTest::newRow("7 days: day and month of the stored time") << qint64(7 * 86400) << "05 Mar";
}

void TestListItems::relativeTime()
{
    QFETCH(qint64, secondsAgo);
    QFETCH(QString, text);
    TestClock clock(kListNow.toMSecsSinceEpoch() * 1000);
    const Timestamp time =
        Timestamp::fromMicrosSinceEpoch((kListNow.toSecsSinceEpoch() - secondsAgo) * 1000000, true);
    QCOMPARE(formatRelativeTime(time), text);

    CleanChatListItem row({.title = QStringLiteral("Press desk"), .updatedAt = time});
    QCOMPARE(row.timeText(), text);
}

void TestListItems::notificationIcon_data()
{
    QTest::addColumn<std::optional<QString>>("type");
    QTest::addColumn<int>("glyph");
    QTest::newRow("lower case is upper-cased")
        << std::optional<QString>("pending_approval") << 0xE07C;
    QTest::newRow("a blank instead of the underscore is unknown")
        << std::optional<QString>("pending approval") << 0xE059;
    QTest::newRow("absent") << std::optional<QString>() << 0xE059;
    QTest::newRow("x") << std::optional<QString>("x") << 0xE0EF;
    QTest::newRow("task uses the approval glyph") << std::optional<QString>("TODO") << 0xE07C;
    QTest::newRow("reel") << std::optional<QString>("new_reel") << 0xE064;
    QTest::newRow("stats") << std::optional<QString>("STATS") << 0xE2A3;
}

void TestListItems::notificationIcon()
{
    QFETCH(std::optional<QString>, type);
    QFETCH(int, glyph);
    QCOMPARE(int(CleanNotificationListItem::iconForType(type).codePoint), glyph);
}

void TestListItems::unreadAndReadNotifications()
{
    CleanNotificationListItem unread({.title = QStringLiteral("New reply"),
                                      .message = QStringLiteral("Dana answered"),
                                      .isRead = false,
                                      .type = QStringLiteral("MESSAGE")});
    CleanNotificationListItem read({.title = QStringLiteral("New reply"),
                                    .message = QStringLiteral("Dana answered"),
                                    .isRead = true,
                                    .type = QStringLiteral("MESSAGE")});
    QCOMPARE(unread.fillColor(), AppTheme::bgSecondary(&unread));
    QCOMPARE(read.fillColor().alpha(), 0);
    QVERIFY(unread.dot());
    QVERIFY(!read.dot());
    QCOMPARE(unread.titleLabel()->textStyle().weight, 500);
    QCOMPARE(read.titleLabel()->textStyle().weight, 400);
    QCOMPARE(unread.glyph()->icon(), AppIcons::messageSquare);
}

void TestListItems::scoreAndImportance_data()
{
    QTest::addColumn<double>("score");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("text");
    QTest::newRow("9.0") << 9.0 << "Critical"
                         << "9/10";
    QTest::newRow("8.96: text rounds, tier does not") << 8.96 << "Important"
                                                      << "9/10";
    QTest::newRow("6.99") << 6.99 << "Routine"
                          << "7/10";
    QTest::newRow("8.25: halves away from zero") << 8.25 << "Important"
                                                 << "8.3/10";
    QTest::newRow("7.04") << 7.04 << "Important"
                          << "7/10";
}

void TestListItems::scoreAndImportance()
{
    QFETCH(double, score);
    QFETCH(QString, word);
    QFETCH(QString, text);
    CleanUpdateListItem item(
        {.title = QStringLiteral("Budget vote"), .date = QStringLiteral("Mar 3"), .score = score});
    QCOMPARE(item.importanceText(), word);
    QCOMPARE(item.scoreText(), text);
    QVERIFY(item.footer());
    const QColor expected = word == u"Critical"    ? AppTheme::color(0xFFD97548)
                            : word == u"Important" ? AppTheme::txtPrimary(&item)
                                                   : AppTheme::txtTertiary(&item);
    QCOMPARE(item.importanceColor(), expected);
}

void TestListItems::authorAndDate_data()
{
    QTest::addColumn<std::optional<QString>>("source");
    QTest::addColumn<QString>("text");
    QTest::newRow("with a source") << std::optional<QString>("Reuters") << "Reuters | Mar 3";
    QTest::newRow("empty source") << std::optional<QString>("") << "Mar 3";
    QTest::newRow("no source") << std::optional<QString>() << "Mar 3";
}

void TestListItems::authorAndDate()
{
    QFETCH(std::optional<QString>, source);
    QFETCH(QString, text);
    QCOMPARE(CleanUpdateListItem::formatAuthorAndDate(source, QStringLiteral("Mar 3")), text);
}

void TestListItems::moreChip_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("chip");
    QTest::newRow("one development: no chip") << 1 << QString();
    QTest::newRow("three") << 3 << "+2 more";
    QTest::newRow("four") << 4 << "+3 more";
}

void TestListItems::moreChip()
{
    QFETCH(int, count);
    QFETCH(QString, chip);
    CleanUpdateListItem item({.title = QStringLiteral("Budget vote"), .developmentCount = count});
    QCOMPARE(CleanUpdateListItem::moreChipText(count).value_or(QString()), chip);
    QCOMPARE(item.moreChip() != nullptr, !chip.isEmpty());
}

void TestListItems::blankSummaryWithoutThumbnailShowsOnlyTheHeader()
{
    CleanUpdateListItem plain(
        {.title = QStringLiteral("Budget vote"), .summary = QStringLiteral("  ")});
    QVERIFY(!plain.summaryLabel());
    QVERIFY(!plain.thumbnail());
    QVERIFY(!plain.footer());

    CleanUpdateListItem withPicture({.title = QStringLiteral("Budget vote"),
                                     .summary = QStringLiteral("The council met."),
                                     .thumbnailUrl = QStringLiteral("file:///etc/passwd")});
    QVERIFY(withPicture.thumbnail());
    QCOMPARE(withPicture.summaryLabel()->maxLines(), std::optional<int>(3));
    // Only web addresses are fetched; anything else shows the fallback glyph.
    QCOMPARE(withPicture.thumbnail()->phase(), UpdateThumbnail::Phase::failed);
}

void TestListItems::emptyStateColumn_data()
{
    QTest::addColumn<bool>("icon");
    QTest::addColumn<bool>("asset");
    QTest::addColumn<bool>("message");
    QTest::addColumn<bool>("action");
    QTest::addColumn<QStringList>("column");
    QTest::newRow("icon and asset: only the asset")
        << true << true << false << false << QStringList{"asset", "16", "title"};
    QTest::newRow("neither: starts with the title")
        << false << false << false << false << QStringList{"title"};
    QTest::newRow("message without action: ends with 16 of space")
        << true << false << true << false
        << QStringList{"glyph", "16", "title", "8", "message", "16"};
    QTest::newRow("action only: 16 before it")
        << false << false << false << true << QStringList{"title", "16", "action"};
}

void TestListItems::emptyStateColumn()
{
    QFETCH(bool, icon);
    QFETCH(bool, asset);
    QFETCH(bool, message);
    QFETCH(bool, action);
    QFETCH(QStringList, column);
    ElegantEmptyState::Options options;
    if (icon) {
        options.icon = AppIcons::bell;
    }
    if (asset) {
        options.iconAsset = QStringLiteral("assets/icons/conversation.svg");
    }
    options.title = QStringLiteral("No notes yet");
    if (message) {
        options.message = QStringLiteral("Notes you write show up here.");
    }
    if (action) {
        options.action = new PrimaryButton(QStringLiteral("Add a note"), [] {});
    }
    ElegantEmptyState state(options);
    QStringList seen;
    for (QWidget* w : state.columnWidgets()) {
        if (auto* gap = qobject_cast<ScaledGap*>(w)) {
            seen.append(QString::number(gap->logicalHeight()));
        } else if (qobject_cast<AssetIconView*>(w)) {
            seen.append(QStringLiteral("asset"));
        } else if (qobject_cast<LineIconView*>(w)) {
            seen.append(QStringLiteral("glyph"));
        } else if (w == state.titleLabel()) {
            seen.append(QStringLiteral("title"));
        } else if (w == state.messageLabel()) {
            seen.append(QStringLiteral("message"));
        } else {
            seen.append(QStringLiteral("action"));
        }
    }
    QCOMPARE(seen, column);
}

void TestListItems::friendlyErrorButtons_data()
{
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<bool>("withRetry");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("unknown failure with retry")
        << std::make_exception_ptr(std::runtime_error("boom")) << true << "Try again" << true;
    QTest::newRow("retry-type without onRetry: disabled")
        << std::make_exception_ptr(std::runtime_error("boom")) << false << "Try again" << false;
    QTest::newRow("401: sign in") << httpError(401) << false << "Sign in" << true;
    QTest::newRow("403: no button") << httpError(403) << true << QString() << false;
}

void TestListItems::friendlyErrorButtons()
{
    QFETCH(std::exception_ptr, error);
    QFETCH(bool, withRetry);
    QFETCH(QString, button);
    QFETCH(bool, enabled);
    int retries = 0;
    FriendlyErrorView view(translateError(error, QStringLiteral("your goals")),
                           withRetry ? std::function<void()>([&retries] { ++retries; })
                                     : std::function<void()>());
    if (button.isEmpty()) {
        QVERIFY(!view.button());
        return;
    }
    QVERIFY(view.button());
    QCOMPARE(view.button()->text(), button);
    QCOMPARE(view.button()->isEnabled(), enabled);
    if (button == u"Try again") {
        QCOMPARE(view.titleText(), QStringLiteral("I had trouble loading your goals"));
        view.button()->click();
        QCOMPARE(retries, enabled ? 1 : 0);
    }
}

void TestListItems::sectionCardDividers_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("dividers");
    QTest::newRow("one row: no divider") << 1 << 0;
    QTest::newRow("three rows: between neighbours only") << 3 << 2;
}

void TestListItems::sectionCardDividers()
{
    QFETCH(int, rows);
    QFETCH(int, dividers);
    QList<ElegantListRow> list;
    for (int i = 0; i < rows; ++i) {
        list.append({.iconAsset = QStringLiteral("assets/icons/website.svg"),
                     .label = QStringLiteral("Row %1").arg(i),
                     .showDot = i == 0});
    }
    ElegantListSectionCard card(QStringLiteral("ACCOUNT"), list);
    QCOMPARE(card.tiles().size(), rows);
    QCOMPARE(card.dividerCount(), dividers);
    QVERIFY(card.tiles().first()->dot());
}

#include "tst_list_items.moc"
