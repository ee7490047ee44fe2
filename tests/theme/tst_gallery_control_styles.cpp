#include "support/gallery_support.h"
#include "support/test_registry.h"
#include "animation_clock.h"

#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/control_styles.h"
#include "theme/theme_animator.h"
#include "theme/ui/clean_chat_list_item.h"
#include "theme/ui/clean_container.h"
#include "theme/ui/clean_notification_list_item.h"
#include "theme/ui/clean_update_list_item.h"
#include "theme/ui/custom_popup_overlay.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_list_row_tile.h"
#include "theme/ui/elegant/elegant_sheet_frame.h"
#include "theme/ui/elegant/elegant_sheet_surface.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/question_card/question_option_pill.h"
#include "theme/ui/elegant/surfaces/elegant_tone_chip.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/menu_count_chip.h"
#include "theme/ui/shell/update_pill.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/toast_action_button.h"
#include "theme/ui/toast_card.h"
#include "theme/ui/toast_close_button.h"
#include "theme/zoom_scope.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <cmath>
#include <array>
#include <functional>
#include <iterator>
#include <memory>

namespace {

// The zoom of the page being built, for the samples' fixed sizes (logical pixels at zoom 1).
double gZoom = 1;

int zoomed(double v)
{
    return qRound(v * gZoom);
}

const QSize kControlStylesSize(1440, 1720);

const std::pair<const LabelStyle*, const char*> kLabelVariants[] = {
    {&LabelStyles::primary, "primary"},
    {&LabelStyles::muted, "muted"},
    {&LabelStyles::tertiary, "tertiary"},
    {&LabelStyles::accent, "accent"},
    {&LabelStyles::danger, "danger"}};

// One variant of a style record drawn from its roles and metrics, read at paint time from the
// theme around it (as the controls that take the record do).
class StyleSample final : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QWidget*, const KeldTokens&)>;
    StyleSample(double width, double height, Paint paint)
        : m_width(width)
        , m_height(height)
        , m_paint(std::move(paint))
    {
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        return {ZoomScope::pxi(this, m_width), ZoomScope::pxi(this, m_height)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        m_paint(p, this, AppTheme::tokens(this));
    }

private:
    double m_width;
    double m_height;
    Paint m_paint;
};

QRectF inset(const QWidget* w, double margin)
{
    const double m = ZoomScope::px(w, margin);
    return QRectF(w->rect()).adjusted(m, m, -m, -m);
}

void drawText(QPainter& p, const QWidget* w, const QRectF& box, const QColor& colour,
              const QString& text, Qt::Alignment align = Qt::AlignCenter)
{
    p.setFont(ZoomScope::font(w, AppTheme::labelMedium));
    p.setPen(colour);
    p.drawText(box, int(align) | Qt::TextSingleLine, text);
}

StyleSample* card(const CardStyle& s, const QString& title)
{
    return new StyleSample(
        260, 120, [&s, title](QPainter& p, const QWidget* w, const KeldTokens& t) {
            BoxDecoration d;
            d.fill = roleColor(t, s.fill);
            d.borderColor = roleColor(t, s.border);
            d.borderWidth = ZoomScope::px(w, s.borderWidth);
            d.radius = CornerRadii::all(ZoomScope::px(w, s.radius));
            d.shadows = AppTheme::visibleShadows(
                {{roleColor(t, s.shadow1), {0, ZoomScope::px(w, 1)}, ZoomScope::px(w, 4), 0},
                 {roleColor(t, s.shadow2), {0, ZoomScope::px(w, 4)}, ZoomScope::px(w, 16), 0},
                 {roleColor(t, s.shadow3), {0, ZoomScope::px(w, 10)}, ZoomScope::px(w, 32), 0}});
            const QRectF box = inset(w, 14);
            d.paint(p, box);
            drawText(p, w, box.adjusted(ZoomScope::px(w, s.padding.left()), 0, 0, 0), t.txtPrimary,
                     title, Qt::AlignLeft | Qt::AlignVCenter);
        });
}

// A chip record drawn as its control draws it: fill and outline at their opacities, corners no
// rounder than half the height, the label centred.
StyleSample* chipSample(const ChipStyle& s, const QString& text, double width, double height)
{
    return new StyleSample(
        width, height, [&s, text](QPainter& p, const QWidget* w, const KeldTokens& t) {
            const auto at = [](const QColor& c, double opacity) {
                return opacity >= 1 ? c : AppTheme::withOpacity(c, opacity);
            };
            const QRectF box = inset(w, 2);
            const double r = std::min(ZoomScope::px(w, s.radius), box.height() / 2);
            QPainterPath path;
            path.addRoundedRect(box, r, r);
            p.fillPath(path, at(roleColor(t, s.fill), s.fillOpacity));
            const QColor border = at(roleColor(t, s.border), s.borderOpacity);
            if (s.borderWidth > 0 && border.alpha() > 0) {
                p.setPen(QPen(border, ZoomScope::px(w, s.borderWidth)));
                p.drawPath(path);
            }
            drawText(p, w, box, roleColor(t, s.label), text);
        });
}

CleanChatListItem* chatRow()
{
    auto* row = new CleanChatListItem({.title = QStringLiteral("Press desk"),
                                       .preview = QStringLiteral("The draft is ready for review"),
                                       .iconAsset = QStringLiteral("assets/icons/conversation.svg"),
                                       .onTap = [] {},
                                       .updatedAt = Timestamp::now()});
    row->setFixedWidth(zoomed(340));
    return row;
}

CleanNotificationListItem* notificationRow(bool read)
{
    auto* row = new CleanNotificationListItem(
        {.title = read ? QStringLiteral("Digest ready") : QStringLiteral("New reply"),
         .message = QStringLiteral("Ana answered in Press desk"),
         .createdAt = Timestamp::now(),
         .isRead = read,
         .type = read ? QStringLiteral("DIGEST_READY") : QStringLiteral("CONVERSATION"),
         .onTap = [] {}});
    row->setFixedWidth(zoomed(340));
    return row;
}

CleanUpdateListItem* updateRow(bool grouped)
{
    auto* row = new CleanUpdateListItem(
        {.title = QStringLiteral("Harbour plan approved"),
         .summary = QStringLiteral("The council voted for the second phase."),
         .platform = QStringLiteral("news"),
         .date = QStringLiteral("2 Dec"),
         .sourceLabel = QStringLiteral("Gazette"),
         .onTap = [] {},
         .developmentCount = grouped ? 3 : 1});
    row->setFixedWidth(zoomed(360));
    return row;
}

CustomPopupOverlay* popupMenu()
{
    auto* menu =
        new CustomPopupOverlay({{1, AppIcons::fileText, QStringLiteral("Rename"), {}, {}},
                                {2, AppIcons::messageCircle, QStringLiteral("Share"), {}, {}}},
                               {});
    menu->setFixedSize(menu->sizeHint());
    return menu;
}

// A text field in one of its states: empty, filled, focused (after show), in error, disabled.
enum class FieldState { empty, filled, focused, error, disabled };

ElegantTextField* field(FieldState state)
{
    auto* f = new ElegantTextField;
    f->setLabelText(QStringLiteral("Email"));
    f->setHelperText(QStringLiteral("We never share it"));
    f->setMinimumWidth(zoomed(240));
    if (state != FieldState::empty) {
        f->setText(QStringLiteral("ana@example.com"));
    }
    if (state == FieldState::error) {
        f->setErrorText(QStringLiteral("Enter a full address"));
    }
    if (state == FieldState::disabled) {
        f->setEnabled(false);
    }
    return f;
}

QuestionOptionPill* pill(QuestionOptionPill::Look look, bool selected, const QString& text)
{
    return new QuestionOptionPill(QuestionCardOption(text.toLower(), text), look, selected);
}

ElegantListRowTile* listRow(const QString& text, bool dot, bool trailing)
{
    ElegantListRow row;
    row.iconAsset = QStringLiteral("assets/icons/settings.svg");
    row.label = text;
    row.showDot = dot;
    if (trailing) {
        row.trailing =
            new StyledTextLabel(QStringLiteral("3"), TextStyles::labelMedium, LabelStyles::muted);
    }
    row.onTap = [] {};
    auto* tile = new ElegantListRowTile(row);
    tile->setMinimumWidth(zoomed(300));
    return tile;
}

ToastCard* toast(ToastVariant variant, const QString& title, const QString& message,
                 const QStringList& actions = {})
{
    auto* card = new ToastCard(title, message, variant, actions);
    card->setFixedWidth(zoomed(300));
    return card;
}

// A sample of fixed size holding a sheet or dialog surface over the page.
QWidget* surfaceBox(QWidget* surface)
{
    auto* box = new QWidget;
    box->setFixedSize(zoomed(320), zoomed(200));
    surface->setParent(box);
    surface->setGeometry(0, 0, zoomed(320), zoomed(200));
    return box;
}

ElegantSheetSurface* rawSheet(const QColor& background)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(zoomed(20), zoomed(48), zoomed(20), zoomed(20));
    column->addWidget(new StyledTextLabel(QStringLiteral("Raw bottom sheet"),
                                          TextStyles::titleMediumStrong, LabelStyles::primary));
    ElegantSheetSurface::Options options;
    options.blurredPage = false;
    options.dragToClose = false;
    options.barrier = QColor::fromRgba(ElegantSheetSurface::kDefaultBarrier);
    options.sheetBackground = background;
    options.sheetShape = SheetStyles::bottomSheet.radius;
    options.toolkitHandle = true;
    return new ElegantSheetSurface(
        content,
        [](const QSize& area, QWidget*) {
            return QRect(0, area.height() * 2 / 5, area.width(),
                         area.height() - area.height() * 2 / 5);
        },
        options);
}

QWidget* sheetFrame()
{
    auto* box = new QWidget;
    box->setFixedSize(zoomed(320), zoomed(160));
    auto* frame =
        new ElegantSheetFrame(ElegantSheetFrame::Kind::standard,
                              new StyledTextLabel(QStringLiteral("Sheet body"),
                                                  TextStyles::bodyMedium, LabelStyles::muted),
                              QStringLiteral("Sheet frame"), false, box);
    frame->setGeometry(0, zoomed(20), zoomed(320), zoomed(140));
    return box;
}

QWidget* dialog()
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(ElegantDialogSurface::makeTitle(QStringLiteral("Dialog")));
    column->addWidget(ElegantDialogSurface::makeBody(QStringLiteral("Leave without saving?")));
    return surfaceBox(new ElegantDialogSurface(content, 260));
}

// A colour as a control reads it from its record, and as the control used to pick it.
struct FormerColourRow {
    const char* name;
    std::function<QColor(const QWidget*)> record;
    std::function<QColor(const QWidget*)> former;
};

QColor formerBrand(const QWidget* w)
{
    return AppTheme::accentAdapted(w, AppTheme::color(AppTheme::brandPrimary));
}

QColor recordColour(const QWidget* w, ColorRole role, double opacity)
{
    const QColor c = roleColor(AppTheme::tokens(w), role);
    return opacity >= 1 ? c : AppTheme::withOpacity(c, opacity);
}

const std::array<FormerColourRow, 15>& formerColourRows()
{
    using Look = QuestionOptionPill::Look;
    static const std::array<FormerColourRow, 15> rows{{
        {"picked pill fill",
         [](const QWidget* w) {
             return QuestionOptionPill::colorsFor(w, Look::multiSelect, true).fill;
         },
         formerBrand},
        {"picked radio pill outline",
         [](const QWidget* w) {
             return QuestionOptionPill::colorsFor(w, Look::radio, true).border;
         },
         [](const QWidget* w) { return AppTheme::withOpacity(formerBrand(w), 0.32); }},
        {"pill label",
         [](const QWidget* w) {
             return QuestionOptionPill::colorsFor(w, Look::radio, false).label;
         },
         [](const QWidget* w) { return AppTheme::txtPrimary(w); }},
        {"toast outline",
         [](const QWidget* w) { return roleColor(AppTheme::tokens(w), ToastStyles::error.border); },
         [](const QWidget* w) { return AppTheme::cleanCardDecorationThemed(w).borderColor; }},
        {"sheet frame handle",
         [](const QWidget* w) {
             return AppTheme::withOpacity(roleColor(AppTheme::tokens(w), SheetStyles::frame.handle),
                                          SheetStyles::frame.handleOpacity);
         },
         [](const QWidget* w) { return AppTheme::withOpacity(AppTheme::bdrMedium(w), 0.5); }},
        {"menu count outline",
         [](const QWidget* w) {
             return recordColour(w, ChipStyles::count.border, ChipStyles::count.borderOpacity);
         },
         [](const QWidget* w) { return AppTheme::withOpacity(AppTheme::txtSecondary(w), 0.18); }},
        {"menu count fill",
         [](const QWidget* w) {
             return recordColour(w, ChipStyles::count.fill, ChipStyles::count.fillOpacity);
         },
         [](const QWidget* w) { return AppTheme::bgCard(w); }},
        {"update notice fill",
         [](const QWidget* w) {
             return recordColour(w, ChipStyles::updateNotice.fill,
                                 ChipStyles::updateNotice.fillOpacity);
         },
         [](const QWidget*) { return AppTheme::withOpacity(AppTheme::accent, 0.14); }},
        {"update notice hovered fill",
         [](const QWidget* w) {
             return recordColour(w, ChipStyles::updateNoticeHover.fill,
                                 ChipStyles::updateNoticeHover.fillOpacity);
         },
         [](const QWidget*) { return AppTheme::withOpacity(AppTheme::accent, 0.2); }},
        {"team pill outline",
         [](const QWidget* w) {
             return recordColour(w, ChipStyles::team.border, ChipStyles::team.borderOpacity);
         },
         [](const QWidget* w) { return AppTheme::withOpacity(AppTheme::bdrNeutral(w), 0.15); }},
        {"chat row chevron",
         [](const QWidget* w) {
             return recordColour(w, ListRowStyles::chat.chevron,
                                 ListRowStyles::chat.chevronOpacity);
         },
         [](const QWidget* w) { return AppTheme::withOpacity(AppTheme::txtTertiary(w), 0.5); }},
        {"unread notification fill",
         [](const QWidget* w) {
             return recordColour(w, ListRowStyles::notificationUnread.fill, 1);
         },
         [](const QWidget* w) { return AppTheme::bgSecondary(w); }},
        {"update badge fill",
         [](const QWidget* w) {
             return recordColour(w, ChipStyles::updateBadge.fill,
                                 ChipStyles::updateBadge.fillOpacity);
         },
         [](const QWidget*) { return AppTheme::withOpacity(CleanUpdateListItem::kAccent, 0.15); }},
        {"update more chip fill",
         [](const QWidget* w) {
             return recordColour(w, ChipStyles::updateMore.fill,
                                 ChipStyles::updateMore.fillOpacity);
         },
         [](const QWidget*) { return AppTheme::withOpacity(CleanUpdateListItem::kAccent, 0.12); }},
        {"popup entry icon",
         [](const QWidget* w) {
             return recordColour(w, ListRowStyles::popupMenu.icon,
                                 ListRowStyles::popupMenu.iconOpacity);
         },
         [](const QWidget* w) { return AppTheme::txtSecondary(w); }},
    }};
    return rows;
}

QLabel* heading(const QString& text)
{
    return Gallery::caption(text);
}

} // namespace

// Every control family in every variant of its style record, light and dark, at 100 and 150 %.
class TestGalleryControlStyles final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase() { m_animations.take(); }
    void cleanupTestCase() { m_animations.release(); }
    void families_data() { Gallery::addLookRows(true); }

    void families()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        AppFonts::ensureLoaded();
        gZoom = zoom;
        auto root = std::make_unique<Gallery::Backdrop>();
        Gallery::applyLook(root.get(), dark, zoom);
        auto* grid = new QGridLayout(root.get());
        grid->setContentsMargins(24, 24, 24, 24);
        grid->setHorizontalSpacing(16);
        grid->setVerticalSpacing(10);
        int row = 0;
        const auto line = [&](const QString& name, const QList<QWidget*>& samples) {
            grid->addWidget(heading(name), row++, 0, 1, 4);
            int column = 0;
            for (QWidget* sample : samples) {
                grid->addWidget(sample, row, column++, Qt::AlignLeft | Qt::AlignVCenter);
            }
            ++row;
        };

        QList<QWidget*> buttons;
        const QList<std::pair<const ButtonStyle*, QString>> variants{
            {&ButtonStyles::primary, QStringLiteral("Primary")},
            {&ButtonStyles::topBar, QStringLiteral("Top bar")},
            {&ButtonStyles::quiet, QStringLiteral("Quiet")},
            {&ButtonStyles::danger, QStringLiteral("Danger")}};
        for (const auto& [style, name] : variants) {
            buttons.append(new PrimaryButton(*style, name, [] {}));
        }
        line(QStringLiteral("Buttons: primary, top bar, quiet, danger"), buttons);
        auto* disabled = new PrimaryButton(ButtonStyles::primary, QStringLiteral("Disabled"), {});
        line(QStringLiteral("Buttons: disabled"), {disabled});
        auto* focused = field(FieldState::focused);
        line(QStringLiteral("Text fields: empty, filled, focused"),
             {field(FieldState::empty), field(FieldState::filled), focused});
        line(QStringLiteral("Text fields: error, disabled"),
             {field(FieldState::error), field(FieldState::disabled)});
        auto* clean = new CleanContainer(new StyledTextLabel(QStringLiteral("Tasks this week"),
                                                             TextStyles::titleMediumStrong,
                                                             LabelStyles::primary));
        clean->setPadding(CardStyles::clean.padding);
        clean->setBorderRadius(CardStyles::clean.radius);
        clean->setFixedLogicalWidth(240);
        clean->setFixedLogicalHeight(90);
        line(QStringLiteral("Cards: clean, approval"),
             {clean, card(CardStyles::approval, QStringLiteral("Post the launch update?"))});
        using Look = QuestionOptionPill::Look;
        line(QStringLiteral("Chips and pills: neutral, selected, accent (radio picked), tone soft, "
                            "tone solid"),
             {pill(Look::multiSelect, false, QStringLiteral("All")),
              pill(Look::multiSelect, true, QStringLiteral("Mine")),
              pill(Look::radio, true, QStringLiteral("Draft")),
              new ElegantToneChip(QStringLiteral("OVERDUE"), ElegantTone::critical, false),
              new ElegantToneChip(QStringLiteral("DONE"), ElegantTone::success, true)});
        line(QStringLiteral("Chips of the shell: count, update notice (rest, hovered), team"),
             {new MenuCountChip(12),
              chipSample(ChipStyles::updateNotice, QStringLiteral("v2"), 44, 44),
              chipSample(ChipStyles::updateNoticeHover, QStringLiteral("v2"), 44, 44),
              chipSample(ChipStyles::team, QStringLiteral("Working for: Ana"), 160, 38)});
        line(QStringLiteral("Chips of the shell: team hovered, floating status, environment rail"),
             {chipSample(ChipStyles::teamHover, QStringLiteral("Working for: Ana"), 160, 38),
              chipSample(ChipStyles::floatingStatus, QStringLiteral("Watching"), 120, 36),
              chipSample(ChipStyles::environmentRail, QStringLiteral("Launch"), 120, 40)});
        line(QStringLiteral("List rows: chat, notification unread, notification read, popup menu"),
             {chatRow(), notificationRow(false), notificationRow(true), popupMenu()});
        line(QStringLiteral("List rows: update card, grouped update card"),
             {updateRow(false), updateRow(true)});
        line(QStringLiteral("List rows: plain, with dot, with trailing"),
             {listRow(QStringLiteral("Notifications"), false, false),
              listRow(QStringLiteral("Updates"), true, false),
              listRow(QStringLiteral("Members"), false, true)});
        line(QStringLiteral("Toasts: success, error"),
             {toast(ToastVariant::success, QStringLiteral("Saved"), {}),
              toast(ToastVariant::error, QStringLiteral("Could not save"),
                    QStringLiteral("The service did not answer."), {QStringLiteral("Retry")})});
        line(QStringLiteral("Toasts: info, warning"),
             {toast(ToastVariant::info, QStringLiteral("Synced"), QStringLiteral("3 new items")),
              toast(ToastVariant::warning, QStringLiteral("Offline"), {},
                    {QStringLiteral("Details")})});
        auto* raw = rawSheet(AppTheme::tokens(root.get()).bgCard);
        auto* dialogBox = dialog();
        line(QStringLiteral("Sheets and dialogs: raw bottom sheet, sheet frame, dialog"),
             {surfaceBox(raw), sheetFrame(), dialogBox});
        QList<QWidget*> labels;
        for (const auto& [style, name] : kLabelVariants) {
            labels.append(
                new StyledTextLabel(QString::fromLatin1(name), TextStyles::bodyMedium, *style));
        }
        line(QStringLiteral("Labels: primary, muted, tertiary, accent, danger"), labels);
        grid->setRowStretch(row, 1);

        const QSize size(int(kControlStylesSize.width() * zoom),
                         int(kControlStylesSize.height() * zoom));
        root->resize(size);
        root->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.get()));
        root->activateWindow();
        focused->findChild<QLineEdit*>()->setFocus();
        // The surfaces fade their barrier in once shown.
        QTRY_VERIFY(raw->isSettled());
        QTRY_VERIFY(dialogBox->findChild<ElegantDialogSurface*>()->isSettled());

        // The variants keep their metrics at every zoom, and the top bar's are its own.
        auto* primary = static_cast<PrimaryButton*>(buttons.at(0));
        auto* topBar = static_cast<PrimaryButton*>(buttons.at(1));
        QCOMPARE(primary->height(), qRound(ButtonStyles::primary.height * zoom));
        QCOMPARE(topBar->height(), qRound(ButtonStyles::topBar.height * zoom));
        QCOMPARE(topBar->padding(), ButtonStyles::topBar.padding);
        QCOMPARE(primary->contentColor(), AppTheme::tokens(primary).onMedia);
        QCOMPARE(static_cast<PrimaryButton*>(buttons.at(2))->contentColor(),
                 AppTheme::txtPrimary(primary));
        QVERIFY(!disabled->isEnabled());

        const QString file = Gallery::save(
            root.get(), QStringLiteral("control_styles_") + Gallery::tag(dark, zoom), size);
        QVERIFY(QFileInfo(file).size() > 0);
    }

    // A label written in a record's colour role reads it from the theme around it at paint time,
    // so it follows a change of theme; a colour source set later replaces the record.
    void labelsReadTheirRecord_data()
    {
        QTest::addColumn<int>("variant");
        for (int i = 0; i < int(std::size(kLabelVariants)); ++i) {
            QTest::newRow(kLabelVariants[i].second) << i;
        }
    }

    void labelsReadTheirRecord()
    {
        QFETCH(int, variant);
        const LabelStyle& style = *kLabelVariants[variant].first;
        QWidget root;
        auto* label =
            new StyledTextLabel(QStringLiteral("Text"), TextStyles::bodyMedium, style, &root);
        QList<QColor> seen;
        for (const bool dark : {false, true, false}) {
            Gallery::applyLook(&root, dark, 1.0);
            QCOMPARE(label->textColor(), roleColor(AppTheme::tokens(label), style.color));
            seen.append(label->textColor());
        }
        QCOMPARE(seen.at(2), seen.at(0));
        label->setColorSource([](const QWidget*) { return QColor(Qt::magenta); });
        QCOMPARE(label->textColor(), QColor(Qt::magenta));
        label->setLabelStyle(style);
        QCOMPARE(label->textColor(), roleColor(AppTheme::tokens(label), style.color));
    }

    // The records give the colours the controls picked before they read records: in light, in
    // dark and half-way through the change between them.
    void recordsKeepTheControlsColours_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(formerColourRows().size()); ++i) {
            QTest::newRow(formerColourRows()[i].name) << i;
        }
    }

    void recordsKeepTheControlsColours()
    {
        QFETCH(int, row);
        const FormerColourRow& entry = formerColourRows()[row];
        ThemeAnimator& animator = ThemeAnimator::instance();
        QWidget w;
        animator.setTheme(AppTheme::lightTheme());
        QCOMPARE(entry.record(&w), entry.former(&w));
        animator.setTheme(AppTheme::darkTheme());
        QCOMPARE(entry.record(&w), entry.former(&w));
        animator.setTheme(AppTheme::lightTheme());
        animator.animateTo(AppTheme::darkTheme());
        animator.animation()->setCurrentTime(100);
        const QColor half = entry.record(&w);
        const QColor expected = entry.former(&w);
        animator.setTheme(AppTheme::lightTheme());
        // Channels may differ by rounding: the record interpolates the two ends of its role.
        QVERIFY2(std::abs(half.red() - expected.red()) <= 1 &&
                     std::abs(half.green() - expected.green()) <= 1 &&
                     std::abs(half.blue() - expected.blue()) <= 1 &&
                     std::abs(half.alpha() - expected.alpha()) <= 1,
                 qPrintable(half.name(QColor::HexArgb) + QStringLiteral(" ") +
                            expected.name(QColor::HexArgb)));
    }

    // A toast reads its variant's record: the action labels in the tone, the same in both themes.
    void toastsReadTheirRecord()
    {
        for (const ToastVariant variant : {ToastVariant::success, ToastVariant::info,
                                           ToastVariant::warning, ToastVariant::error}) {
            QWidget root;
            auto* card = new ToastCard(QStringLiteral("Title"), QString(), variant,
                                       {QStringLiteral("Undo")}, &root);
            for (const bool dark : {false, true}) {
                Gallery::applyLook(&root, dark, 1.0);
                QCOMPARE(card->actionButtons().at(0)->toneColor(), ToastCard::accentOf(variant));
                QCOMPARE(&card->style(), &ToastStyles::of(variant));
            }
        }
    }

    // The shell's chips and the list rows read their records in either theme: the fill of a
    // notification row and of the update notice, which follows the hover.
    void shellControlsReadTheirRecords()
    {
        QWidget root;
        auto* unread =
            new CleanNotificationListItem({.title = QStringLiteral("New"), .isRead = false}, &root);
        auto* read =
            new CleanNotificationListItem({.title = QStringLiteral("Old"), .isRead = true}, &root);
        auto* update = new UpdatePill(&root);
        for (const bool dark : {false, true}) {
            Gallery::applyLook(&root, dark, 1.0);
            const KeldTokens& tokens = AppTheme::tokens(unread);
            QCOMPARE(&CleanNotificationListItem::styleFor(false),
                     &ListRowStyles::notificationUnread);
            QCOMPARE(unread->fillColor(),
                     roleColor(tokens, ListRowStyles::notificationUnread.fill));
            QCOMPARE(read->fillColor().alpha(), 0);
            QCOMPARE(&update->style(), &ChipStyles::updateNotice);
            QCOMPARE(update->fill(),
                     AppTheme::withOpacity(tokens.accent, UpdatePill::kFillOpacity));
        }
    }

    // A field built before it joins a window in another theme takes that theme's text colours
    // once it paints there, with no theme change or zoom change to tell it.
    void textFieldTakesTheThemeItJoins()
    {
        auto* f = field(FieldState::filled);
        QWidget root;
        Gallery::applyLook(&root, true, 1.0);
        auto* column = new QVBoxLayout(&root);
        column->addWidget(f);
        root.resize(320, 120);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        auto* editor = f->findChild<QLineEdit*>();
        QVERIFY(editor);
        const QColor expected = roleColor(AppTheme::tokens(f), TextFieldStyles::standard.text);
        QTRY_COMPARE(editor->palette().color(QPalette::Text), expected);
    }

    // The clean card reads its record in either theme; set colours replace the record's.
    void cleanCardReadsItsRecord()
    {
        QWidget root;
        auto* card = new CleanContainer(nullptr, &root);
        for (const bool dark : {false, true}) {
            Gallery::applyLook(&root, dark, 1.0);
            const KeldTokens& tokens = AppTheme::tokens(card);
            const BoxDecoration d = card->decoration();
            QCOMPARE(d.fill, roleColor(tokens, CardStyles::clean.fill));
            QCOMPARE(d.borderColor, roleColor(tokens, CardStyles::clean.border));
            QCOMPARE(d.borderWidth, CardStyles::clean.borderWidth);
            QCOMPARE(d.shadows.isEmpty(),
                     roleColor(tokens, CardStyles::clean.shadow1).alpha() == 0 &&
                         roleColor(tokens, CardStyles::clean.shadow2).alpha() == 0 &&
                         roleColor(tokens, CardStyles::clean.shadow3).alpha() == 0);
        }
        card->setBackgroundColor(QColor(Qt::cyan));
        QCOMPARE(card->decoration().fill, QColor(Qt::cyan));
    }
};

KELD_TEST(TestGalleryControlStyles);
#include "tst_gallery_control_styles.moc"
