#include "support/test_registry.h"
#include "animation_clock.h"

#include "services/net/translate_error.h"
#include "services/stores/preferences_store.h"
#include "support/gallery_support.h"
#include "theme/app_fonts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/clean_chat_list_item.h"
#include "theme/ui/clean_notification_list_item.h"
#include "theme/ui/clean_update_list_item.h"
#include "theme/ui/elegant/elegant_empty_state.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/elegant_list_section_card.h"
#include "theme/ui/elegant/friendly_error_view.h"
#include "theme/ui/elegant/surfaces/elegant_section_label.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/elegant_table/elegant_table.h"
#include "theme/ui/elegant_table/elegant_table_row.h"
#include "theme/ui/pagination/lazy_list_view.h"
#include "theme/ui/pagination/shimmer_list_item.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/setup_list_page.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/update_thumbnail.h"
#include "theme/zoom_scope.h"
#include "widgets/pagination/paginated_list_view.h"
#include "widgets/pagination_footer.h"
#include "widgets/pagination_page_button.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <qcorotimer.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {
QImage samplePicture()
{
    QImage image(192, 144, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient g(0, 0, 192, 144);
    g.setColorAt(0, QColor(0x3D, 0x4A, 0x94));
    g.setColorAt(1, QColor(0xD9, 0x75, 0x48));
    p.fillRect(image.rect(), g);
    p.setBrush(QColor(255, 255, 255, 90));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(130, 50), 30, 30);
    return image;
}

Timestamp ago(qint64 seconds)
{
    return Timestamp::fromMicrosSinceEpoch(
        Timestamp::now().toMicrosSinceEpoch() - seconds * 1000000, true);
}

QWidget* columnOf(const QList<QWidget*>& items, int spacing = 12)
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (QWidget* item : items) {
        l->addWidget(item);
    }
    l->addStretch(1);
    return w;
}

struct Campaign {
    QString name;
    QString account;
    QString spend;
};

struct Built {
    QWidget* page = nullptr;
    CleanChatListItem* hoveredChat = nullptr;
    CleanChatListItem* focusedChat = nullptr;
    UpdateThumbnail* thumbnail = nullptr;
    PaginationFooter* footer = nullptr;
    ElegantTableBase* table = nullptr;
    ElegantTableRow* hoveredRow = nullptr;
    QList<UpdateThumbnail*> pictures;
};

Built build(bool dark, double zoom)
{
    Built b;
    auto* page = new Gallery::Backdrop;
    b.page = page;
    AppTheme::setScopeTheme(page, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
    auto* grid = new QHBoxLayout(page);
    grid->setContentsMargins(28, 24, 28, 24);
    grid->setSpacing(28);

    // Left: rows.
    auto* chats = new ElegantCard;
    chats->setPadding(QMarginsF());
    QVBoxLayout* chatColumn = chats->bodyLayout();
    const QString icon = QStringLiteral("assets/icons/conversation.svg");
    chatColumn->addWidget(new CleanChatListItem(
        {.title = QStringLiteral("Town hall follow-ups"),
         .preview =
             QStringLiteral("Three residents asked about the bus route; I drafted replies for "
                            "each of them and flagged the one that mentions the budget."),
         .iconAsset = icon,
         .onTap = [] {},
         .updatedAt = ago(5 * 60)}));
    b.hoveredChat = new CleanChatListItem({.title = QStringLiteral("Press desk (hovered)"),
                                           .preview = QStringLiteral("Statement approved."),
                                           .iconAsset = QStringLiteral("assets/icons/x.svg"),
                                           .onTap = [] {},
                                           .updatedAt = ago(3 * 3600)});
    chatColumn->addWidget(b.hoveredChat);
    b.focusedChat = new CleanChatListItem({.title = QStringLiteral("Volunteer rota (focused)"),
                                           .iconAsset = icon,
                                           .onTap = [] {},
                                           .updatedAt = ago(9 * 86400)});
    chatColumn->addWidget(b.focusedChat);

    auto* notes = new ElegantCard;
    notes->setPadding(QMarginsF());
    notes->bodyLayout()->addWidget(new CleanNotificationListItem(
        {.title = QStringLiteral("Draft ready for approval"),
         .message = QStringLiteral("The weekly newsletter is waiting for your review."),
         .createdAt = ago(12 * 60),
         .isRead = false,
         .type = QStringLiteral("PENDING_APPROVAL"),
         .onTap = [] {}}));
    notes->bodyLayout()->addWidget(new CleanNotificationListItem(
        {.title = QStringLiteral("New comment on your post"),
         .message = QStringLiteral("Maria replied: thanks for coming to the market on Saturday!"),
         .createdAt = ago(2 * 86400),
         .isRead = true,
         .type = QStringLiteral("FACEBOOK"),
         .onTap = [] {}}));

    auto* section = new ElegantListSectionCard(
        QStringLiteral("ACCOUNT"),
        {{.iconAsset = QStringLiteral("assets/icons/website.svg"),
          .label = QStringLiteral("Profile and brand"),
          .onTap = [] {}},
         {.iconAsset = QStringLiteral("assets/icons/email.svg"),
          .label = QStringLiteral("Connected inboxes"),
          .showDot = true,
          .onTap = [] {}},
         {.iconAsset = QStringLiteral("assets/icons/telegram.svg"),
          .label = QStringLiteral("Messaging channels"),
          .trailing = new ElegantToneChip(QStringLiteral("3 active"), ElegantTone::success, false),
          .onTap = [] {}}});

    auto* left =
        columnOf({new ElegantSectionLabel(QStringLiteral("Conversations")), chats,
                  new ElegantSectionLabel(QStringLiteral("Notifications")), notes, section});
    left->setFixedWidth(int(440 * zoom));
    grid->addWidget(left);

    // Middle: update cards, empty and error states.
    auto* scored = new CleanUpdateListItem(
        {.title = QStringLiteral("Council moves the budget vote to next Thursday"),
         .summary = QStringLiteral("The finance committee asked for a week more to review the "
                                   "transport line; three members want a public hearing first."),
         .platform = QStringLiteral("news"),
         .date = QStringLiteral("Mar 3"),
         .thumbnailUrl = QStringLiteral("https://example.invalid/a.jpg"),
         .sourceLabel = QStringLiteral("City Herald"),
         .onTap = [] {},
         .score = 9.2,
         .reason = QStringLiteral("Affects your transport pledge and the Thursday schedule"),
         .developmentCount = 3});
    b.thumbnail = scored->thumbnail();
    b.pictures.append(scored->thumbnail());
    auto* video = new CleanUpdateListItem({.title = QStringLiteral("Interview with the mayor"),
                                           .platform = QStringLiteral("youtube"),
                                           .date = QStringLiteral("Mar 2"),
                                           .thumbnailUrl = QStringLiteral("not a web address"),
                                           .onTap = [] {},
                                           .score = 6.4,
                                           .isVideo = true});
    auto* plain = new CleanUpdateListItem({.title = QStringLiteral("Weekly turnout figures"),
                                           .summary = QStringLiteral("Turnout at the Saturday "
                                                                     "stalls rose by a fifth."),
                                           .platform = QStringLiteral("twitter"),
                                           .date = QStringLiteral("Mar 1"),
                                           .sourceLabel = QStringLiteral("@campaign"),
                                           .onTap = [] {},
                                           .score = 7.5});
    auto* empty = new ElegantEmptyState(
        {.icon = AppIcons::fileText,
         .title = QStringLiteral("No notes yet"),
         .message = QStringLiteral("Notes you write or save from a conversation show up here."),
         .action = new PrimaryButton(QStringLiteral("Write a note"), [] {})});
    auto* error =
        new FriendlyErrorView(translateError(std::make_exception_ptr(std::runtime_error("down")),
                                             QStringLiteral("your goals")),
                              [] {});
    auto* middle =
        columnOf({new ElegantSectionLabel(QStringLiteral("Updates")), scored, video, plain,
                  new ElegantSectionLabel(QStringLiteral("Empty and error")), empty, error});
    middle->setFixedWidth(int(480 * zoom));
    grid->addWidget(middle);

    // Right: table, footers and a paged list.
    ElegantTable<Campaign>::Options options;
    options.rows = {
        {QStringLiteral("Spring canvass"), QStringLiteral("Main"), QStringLiteral("$1,240")},
        {QStringLiteral("Bus route petition"), QStringLiteral("Main"), QStringLiteral("$310")},
        {QStringLiteral("Youth vote"), QStringLiteral("Students"), QStringLiteral("$86")},
        {QStringLiteral("Market day"), QStringLiteral("Main"), QStringLiteral("$52")}};
    const auto text = [](auto field) {
        return [field](QWidget*, const Campaign& c) {
            auto* l = new StyledTextLabel(c.*field, AppTheme::labelMedium,
                                          [](const QWidget* w) { return AppTheme::txtPrimary(w); });
            l->setWordWrap(false);
            return static_cast<QWidget*>(l);
        };
    };
    options.columns = {
        {QStringLiteral("Campaign"), text(&Campaign::name),
         [](const Campaign& c) { return std::optional<QVariant>(c.name); },
         ElegantColumnSizeFlex{2}, Qt::AlignLeft},
        {QStringLiteral("Account"),
         text(&Campaign::account),
         {},
         ElegantColumnSizeFlex{1},
         Qt::AlignLeft},
        {QStringLiteral("Spend"), text(&Campaign::spend),
         [](const Campaign& c) { return std::optional<QVariant>(c.spend); },
         ElegantColumnSizeFixed{80}, Qt::AlignRight},
    };
    options.sort = ElegantTableSort{2, ElegantSortDirection::descending};
    options.onRowTap = [](const Campaign&) {};
    options.rowLabel = [](const Campaign& c) { return c.name; };
    auto* table = new ElegantTable<Campaign>(options);
    b.table = table;
    b.hoveredRow = table->rows().at(2);
    ElegantTable<Campaign>::Options emptyOptions = options;
    emptyOptions.rows = {};
    emptyOptions.sort = std::nullopt;
    auto* emptyTable = new ElegantTable<Campaign>(emptyOptions);

    b.footer = new PaginationFooter(5, 10, [](int) {});
    auto* firstPage = new PaginationFooter(1, 8, [](int) {});

    PaginatedListView<int>::Options list;
    list.fetchPage = [](PaginationParams) -> QCoro::Task<PaginatedResponse<int>> {
        co_return PaginatedResponse<int>(
            {1, 2, 3, 4}, PaginationMeta({.page = 1, .limit = 4, .total = 4, .hasNext = false}));
    };
    list.itemBuilder = [](QWidget*, const int& item, int) -> QWidget* {
        return new CleanChatListItem({.title = QStringLiteral("Thread %1").arg(item),
                                      .preview = QStringLiteral("Latest reply in the thread."),
                                      .iconAsset = QStringLiteral("assets/icons/conversation.svg"),
                                      .onTap = [] {},
                                      .updatedAt = ago(item * 3600)});
    };
    list.common.skeletonBuilder = [] {
        return new ShimmerListItem(88, QMarginsF(16, 8, 16, 8), true, 2);
    };
    list.common.skeletonCount = 2;
    list.common.padding = QMarginsF(0, 0, 0, 0);
    auto* paged = new PaginatedListView<int>(std::move(list));
    paged->setFixedHeight(int(300 * zoom));

    PaginatedListView<int>::Options loading;
    loading.fetchPage = [](PaginationParams) -> QCoro::Task<PaginatedResponse<int>> {
        co_await QCoro::sleepFor(std::chrono::hours(1));
        co_return PaginatedResponse<int>();
    };
    loading.common.skeletonBuilder = [] {
        return new ShimmerListItem(88, QMarginsF(0, 6, 0, 6), true, 2);
    };
    loading.common.skeletonCount = 2;
    loading.common.padding = QMarginsF();
    auto* placeholder = new PaginatedListView<int>(std::move(loading));
    placeholder->setFixedHeight(int(220 * zoom));

    auto* right =
        columnOf({new ElegantSectionLabel(QStringLiteral("Table")), table, emptyTable,
                  new ElegantSectionLabel(QStringLiteral("Pages")), b.footer, firstPage,
                  new ElegantSectionLabel(QStringLiteral("Paged list")), paged, placeholder});
    right->setFixedWidth(int(520 * zoom));
    grid->addWidget(right);
    grid->addStretch(1);
    return b;
}
} // namespace

class TestGalleryLists final : public QObject {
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
    void rendersEveryControl_data();
    void rendersEveryControl();
    void rendersSetupListPages_data();
    void rendersSetupListPages();
};
KELD_TEST(TestGalleryLists);

void TestGalleryLists::rendersEveryControl_data()
{
    Gallery::addLookRows();
}

void TestGalleryLists::rendersEveryControl()
{
    QFETCH(bool, dark);
    QFETCH(double, zoom);
    Built b = build(dark, zoom);
    std::unique_ptr<QWidget> owner(b.page);
    if (zoom != 1.0) {
        ZoomScope::setFactor(b.page, zoom);
    }
    b.page->resize(int(1560 * zoom), int(1500 * zoom));
    b.page->show();
    QVERIFY(QTest::qWaitForWindowActive(b.page));
    for (UpdateThumbnail* picture : b.pictures) {
        picture->setImageForTest(samplePicture());
    }
    b.hoveredChat->setHoveredForTest(true);
    b.hoveredRow->setHoveredForTest(true);
    b.focusedChat->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();

    const QString suffix = Gallery::tag(dark, zoom);
    const QString path = Gallery::save(b.page, QStringLiteral("lists_") + suffix, b.page->size());
    QVERIFY(QFileInfo(path).size() > 0);

    // Measures from the Parts, at this zoom.
    QCOMPARE(b.thumbnail->size(), QSize(int(std::lround(96 * zoom)), int(std::lround(72 * zoom))));
    QVERIFY(b.focusedChat->showsFocusRing());
    QCOMPARE(b.footer->texts().join(u' '),
             QStringLiteral("Prev 1 \u2026 3 4 5 6 7 \u2026 10 Next"));
}

void TestGalleryLists::rendersSetupListPages_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestGalleryLists::rendersSetupListPages()
{
    QFETCH(bool, dark);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    PreferencesStore::instance().reloadFrom(dir.filePath(QStringLiteral("prefs.json")));
    auto* page = new Gallery::Backdrop;
    std::unique_ptr<QWidget> owner(page);
    AppTheme::setScopeTheme(page, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    QList<SetupListPage*> pages;
    for (int state = 0; state < 3; ++state) {
        SetupListPage::Options o;
        o.title = QStringLiteral("Brand kits");
        o.pageId = QStringLiteral("brand-kit");
        o.eyebrow = QStringLiteral("What is a");
        o.introTitle = QStringLiteral("Brand kit");
        o.description =
            QStringLiteral("Logos, colours and fonts the assistant uses for documents.");
        o.example = QStringLiteral("the campaign letterhead");
        o.isLoading = state == 1;
        if (state == 2) {
            o.error = QStringLiteral("I couldn't load your brand kits. Pull down to try again.");
        }
        o.itemCount = 3;
        o.itemBuilder = [](QWidget*, int index) -> QWidget* {
            auto* card = new ElegantListSectionCard(
                index == 0 ? QStringLiteral("DEFAULT") : QStringLiteral("KIT %1").arg(index + 1),
                {{.iconAsset = QStringLiteral("assets/icons/website.svg"),
                  .label =
                      index == 0 ? QStringLiteral("Campaign 2026") : QStringLiteral("Youth wing"),
                  .onTap = [] {}}});
            auto* box = new QWidget;
            auto* l = new QVBoxLayout(box);
            l->setContentsMargins(0, 0, 0, 16);
            l->addWidget(card);
            return box;
        };
        o.skeletonCount = 3;
        o.controls = new ElegantListControls({});
        o.showControls = true;
        o.onBack = [] {};
        auto* setup = new SetupListPage(o);
        pages.append(setup);
        row->addWidget(setup, 1);
    }
    page->resize(1500, 760);
    page->show();
    QVERIFY(QTest::qWaitForWindowActive(page));
    QVERIFY(pages[0]->showsControls());
    QVERIFY(!pages[1]->showsControls());
    QVERIFY(pages[2]->errorCard());
    const QString path = Gallery::save(
        page,
        QStringLiteral("setup_list_") + (dark ? QStringLiteral("dark") : QStringLiteral("light")),
        page->size());
    QVERIFY(QFileInfo(path).size() > 0);
}

#include "tst_gallery_lists.moc"
