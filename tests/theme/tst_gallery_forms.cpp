#include "support/test_registry.h"
#include "animation_clock.h"

#include "support/await_task.h"
#include "support/gallery_support.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/ui/custom_popup_menu.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/elegant_filter_bar.h"
#include "theme/ui/elegant/elegant_radio_row.h"
#include "theme/ui/elegant/elegant_select.h"
#include "theme/ui/elegant/elegant_switch.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/overlay_host.h"
#include "theme/zoom_scope.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {
QList<ElegantSelectOption> cadence()
{
    return {{1, QStringLiteral("Daily")},
            {2, QStringLiteral("Weekly")},
            {3, QStringLiteral("Monthly")}};
}

// Every form control in its states, on the page colour.
struct FormsPage {
    Gallery::Backdrop root;
    ElegantTextField* focusedField = nullptr;
    ElegantDropdownButton* hoveredPill = nullptr;
    ElegantRadioRow* hoveredRadio = nullptr;
    ElegantSwitch* plainSwitch = nullptr;
    ElegantSelect* select = nullptr;
    QList<QWidget*> focusables;

    FormsPage()
    {
        auto* grid = new QGridLayout(&root);
        grid->setContentsMargins(24, 24, 24, 24);
        grid->setHorizontalSpacing(24);
        grid->setVerticalSpacing(10);
        int row = 0;
        const auto add = [&](int column, const QString& name, QWidget* widget) {
            auto* cell = new QWidget;
            auto* box = new QVBoxLayout(cell);
            box->setContentsMargins(0, 0, 0, 0);
            box->setSpacing(4);
            box->addWidget(Gallery::caption(name));
            box->addWidget(widget, 0, Qt::AlignLeft);
            grid->addWidget(cell, row, column);
        };
        const auto field = [](const QString& label, const QString& text) {
            auto* f = new ElegantTextField;
            f->setLabelText(label);
            f->setText(text);
            f->setMinimumWidth(260);
            return f;
        };

        auto* empty = field(QStringLiteral("Campaign name"), {});
        auto* filled = field(QStringLiteral("Campaign name"), QStringLiteral("Spring launch"));
        filled->setHelperText(QStringLiteral("Shown to your team only"));
        focusedField = field(QStringLiteral("Reply"), {});
        focusedField->setHintText(QStringLiteral("Write a reply…"));
        auto* error = field(QStringLiteral("Budget"), QStringLiteral("12,5x"));
        error->setErrorText(QStringLiteral("Enter an amount"));
        auto* disabled = field(QStringLiteral("Owner"), QStringLiteral("Ada Lovelace"));
        disabled->setEnabled(false);
        auto* multi = new ElegantTextField;
        multi->setHintText(QStringLiteral("Notes for the strategist"));
        multi->setMaxLines(4);
        multi->setMinLines(3);
        multi->setMaxLength(280);
        multi->setMinimumWidth(260);
        auto* suffixed = field(QStringLiteral("Search"), QStringLiteral("brand kit"));
        auto* clear = new QLabel(QStringLiteral("⌫"));
        suffixed->setSuffix(clear);
        add(0, QStringLiteral("text field: empty"), empty);
        add(1, QStringLiteral("filled + helper"), filled);
        add(2, QStringLiteral("focused (hint)"), focusedField);
        ++row;
        add(0, QStringLiteral("error"), error);
        add(1, QStringLiteral("disabled"), disabled);
        add(2, QStringLiteral("suffix"), suffixed);
        ++row;
        add(0, QStringLiteral("multi-line, 3–4 lines, counter"), multi);

        select = new ElegantSelect(cadence(), 2);
        auto* placeholder = new ElegantSelect(cadence(), QVariant());
        auto* offSelect = new ElegantSelect(cadence(), 1);
        offSelect->setEnabled(false);
        auto* selects = new QWidget;
        auto* selectRow = new QHBoxLayout(selects);
        selectRow->setContentsMargins(0, 0, 0, 0);
        selectRow->addWidget(select);
        selectRow->addWidget(placeholder);
        selectRow->addWidget(offSelect);
        selectRow->addStretch();
        add(1, QStringLiteral("select: value / placeholder / disabled"), selects);

        auto* pills = new QWidget;
        auto* pillRow = new QHBoxLayout(pills);
        pillRow->setContentsMargins(0, 0, 0, 0);
        auto* sort = new ElegantDropdownButton(QStringLiteral("Newest first"));
        sort->setIcon(AppIcons::filter);
        hoveredPill = new ElegantDropdownButton(QStringLiteral("All channels"));
        auto* still = new ElegantDropdownButton(QStringLiteral("No tap"));
        still->setTappable(false);
        pillRow->addWidget(sort);
        pillRow->addWidget(hoveredPill);
        pillRow->addWidget(still);
        pillRow->addStretch();
        add(2, QStringLiteral("dropdown: icon / hovered / no tap"), pills);
        ++row;

        auto* switches = new QWidget;
        auto* switchRow = new QHBoxLayout(switches);
        switchRow->setContentsMargins(0, 0, 0, 0);
        plainSwitch = new ElegantSwitch(true);
        switchRow->addWidget(plainSwitch);
        switchRow->addWidget(new ElegantSwitch(false));
        auto* offOn = new ElegantSwitch(true, QStringLiteral("Locked"));
        offOn->setEnabled(false);
        auto* offOff = new ElegantSwitch(false);
        offOff->setEnabled(false);
        switchRow->addWidget(offOff);
        switchRow->addStretch();
        auto* labelled = new QWidget;
        auto* labelledRow = new QHBoxLayout(labelled);
        labelledRow->setContentsMargins(0, 0, 0, 0);
        labelledRow->addWidget(new ElegantSwitch(true, QStringLiteral("Auto-approve")));
        labelledRow->addWidget(offOn);
        labelledRow->addStretch();
        auto* switchColumn = new QWidget;
        auto* switchBox = new QVBoxLayout(switchColumn);
        switchBox->setContentsMargins(0, 0, 0, 0);
        switchBox->setSpacing(0);
        switchBox->addWidget(switches);
        switchBox->addWidget(labelled);
        add(0, QStringLiteral("switch: on / off / disabled; labelled"), switchColumn);

        auto* radios = new QWidget;
        auto* radioColumn = new QVBoxLayout(radios);
        radioColumn->setContentsMargins(0, 0, 0, 0);
        radioColumn->setSpacing(0);
        radioColumn->addWidget(new ElegantRadioRow(QStringLiteral("Keep both files"), true));
        hoveredRadio = new ElegantRadioRow(QStringLiteral("Replace the old upload"), false);
        radioColumn->addWidget(hoveredRadio);
        radioColumn->addWidget(new ElegantRadioRow(QStringLiteral("Skip"), false));
        add(1, QStringLiteral("radio rows: selected / hovered / plain"), radios);

        auto* segments = new QWidget;
        auto* segmentColumn = new QVBoxLayout(segments);
        segmentColumn->setContentsMargins(0, 0, 0, 0);
        auto* segmented =
            new ElegantSegmentedControl({{QStringLiteral("list"), QStringLiteral("List")},
                                         {QStringLiteral("board"), QStringLiteral("Board")},
                                         {QStringLiteral("cal"), QStringLiteral("Calendar")}},
                                        QStringLiteral("board"));
        segmentColumn->addWidget(segmented);
        segmentColumn->addWidget(new ElegantSegmentedControl(
            {{1, QStringLiteral("Day")}, {2, QStringLiteral("Week")}}, 9));
        add(2, QStringLiteral("segmented: selected / no match"), segments);
        ++row;

        auto* filters = new QWidget;
        auto* filterRow = new QHBoxLayout(filters);
        filterRow->setContentsMargins(0, 0, 0, 0);
        filterRow->addWidget(new ElegantSelect(cadence(), 3));
        filterRow->addWidget(new ElegantDropdownButton(QStringLiteral("Owner")));
        filterRow->addWidget(new ElegantSwitch(false, QStringLiteral("Only mine")));
        filterRow->addStretch();
        auto* bar = new ElegantFilterBar(filters);
        bar->setMinimumWidth(520);
        grid->addWidget(Gallery::caption(QStringLiteral("filter bar")), row++, 0);
        grid->addWidget(bar, row, 0, 1, 2);
        grid->setRowStretch(row + 1, 1);

        focusables = {plainSwitch, radioColumn->itemAt(0)->widget(), segmented, sort};
    }
};

QList<ElegantPopupItem> popupItems()
{
    QList<ElegantPopupItem> items;
    const auto add = [&](const QString& label, std::optional<AppIcon> icon) {
        ElegantPopupItem item;
        item.value = label;
        item.label = label;
        item.icon = icon;
        items.append(item);
        return &items.last();
    };
    add(QStringLiteral("Edit details"), AppIcons::pencil)->shortcut = QStringLiteral("Ctrl+E");
    add(QStringLiteral("Copy link"), AppIcons::link);
    add(QStringLiteral("Newest first"), std::nullopt)->selected = true;
    add(QStringLiteral("Export (coming soon)"), AppIcons::arrowDownToLine)->enabled = false;
    ElegantPopupItem* remove = add(QStringLiteral("Delete"), AppIcons::trash2);
    remove->destructive = true;
    remove->dividerBefore = true;
    return items;
}

struct PopupStage {
    QWidget window;
    OverlayHost* host = nullptr;
    QPushButton* startAnchor = nullptr;
    QPushButton* endAnchor = nullptr;

    PopupStage()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        host = new OverlayHost;
        layout->addWidget(host);
        auto* page = new Gallery::Backdrop;
        startAnchor = new QPushButton(QStringLiteral("Actions"), page);
        startAnchor->setGeometry(24, 24, 100, 32);
        endAnchor = new QPushButton(QStringLiteral("Sort"), page);
        endAnchor->setGeometry(700 - 124, 24, 100, 32);
        host->setPage(page);
    }
};

void settle(QWidget* menu)
{
    QTRY_VERIFY_WITH_TIMEOUT(menu && !menu->graphicsEffect(), 2000);
}
} // namespace

class TestGalleryForms final : public QObject {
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

    void formControls_data() { Gallery::addLookRows(true); }

    void formControls()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        FormsPage page;
        Gallery::applyLook(&page.root, dark, zoom);
        const QSize size = zoom > 1 ? QSize(1500, 1000) : QSize(1040, 680);
        page.root.resize(size);
        page.root.show();
        QVERIFY(QTest::qWaitForWindowActive(&page.root));

        // Sizes from the measures, at the zoom.
        QCOMPARE(page.select->pill()->height(), qRound(40 * zoom));
        QCOMPARE(page.plainSwitch->trackRect().size(), QSizeF(44 * zoom, 24 * zoom));
        QCOMPARE(page.plainSwitch->height(), qRound(40 * zoom));

        page.focusedField->editor()->setFocus(Qt::TabFocusReason);
        Gallery::hover(page.hoveredPill);
        Gallery::hover(page.hoveredRadio);
        const QString tag = Gallery::tag(dark, zoom);
        const QString path = Gallery::save(&page.root, QStringLiteral("forms_") + tag, size);
        QVERIFY(QFileInfo(path).size() > 0);

        // Focus rings, one control at a time.
        QImage rings(QSize(900, 80) * zoom, QImage::Format_ARGB32_Premultiplied);
        rings.fill(AppTheme::bg(&page.root));
        QPainter painter(&rings);
        int x = 8;
        for (QWidget* widget : std::as_const(page.focusables)) {
            widget->setFocus(Qt::TabFocusReason);
            QVERIFY(widget->hasFocus());
            const QPixmap shot = widget->grab();
            painter.drawPixmap(x, 8, shot);
            x += shot.width() / int(shot.devicePixelRatio()) + 16;
        }
        painter.end();
        const QString ringsPath =
            QDir(Gallery::folder()).filePath(QStringLiteral("forms_focus_") + tag + ".png");
        QVERIFY(rings.save(ringsPath));
        qInfo("%s", qPrintable(ringsPath));
    }

    void popupMenus_data() { Gallery::addLookRows(); }

    void popupMenus()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        PopupStage stage;
        Gallery::applyLook(&stage.window, dark, zoom);
        const QSize size = QSize(700, 420) * zoom;
        stage.window.resize(size);
        stage.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&stage.window));
        stage.endAnchor->move(size.width() - 124, 24);

        const ElegantPopupHandle first = showElegantPopup(stage.startAnchor, popupItems(), {});
        auto* menu = qobject_cast<ElegantPopupMenu*>(
            stage.host->topEntry(OverlayHost::Layer::popup)->content());
        settle(menu);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        // The card: the width at the zoom, rows 36 high.
        QCOMPARE(menu->boxWidth(), qRound(240 * zoom));
        QCOMPARE(menu->rowWidget(0)->height(), qRound(36 * zoom));
        const QString tag = Gallery::tag(dark, zoom);
        AnimationClock::finishRunning(); // the 80 ms highlight ends for the picture
        QString path = Gallery::save(&stage.window, QStringLiteral("popup_") + tag, size);
        QVERIFY(QFileInfo(path).size() > 0);
        first.dismiss();

        // Multi-select with a header, right-aligned on the second anchor.
        auto* header = new QLabel(QStringLiteral("  Channels"));
        header->setFont(AppTheme::sectionLabel.font(zoom));
        header->setMinimumHeight(int(32 * zoom));
        QList<ElegantPopupItem> channels;
        for (const QString& name : {QStringLiteral("Email"), QStringLiteral("LinkedIn"),
                                    QStringLiteral("X"), QStringLiteral("Newsletter")}) {
            ElegantPopupItem item;
            item.value = name;
            item.label = name;
            item.selected = name != QLatin1String("X");
            channels.append(item);
        }
        ElegantPopupOptions options;
        options.multiSelect = true;
        options.header = header;
        options.menuWidth = 200;
        options.align = PopupAlign::start; // flips: the anchor is at the right edge
        const ElegantPopupHandle second = showElegantPopup(stage.endAnchor, channels, {}, options);
        QTRY_VERIFY_WITH_TIMEOUT(stage.host->topEntry(OverlayHost::Layer::popup), 1000);
        auto* multi = qobject_cast<ElegantPopupMenu*>(
            stage.host->topEntry(OverlayHost::Layer::popup)->content());
        QVERIFY(multi != menu);
        settle(multi);
        const QRect card = multi->geometry().marginsRemoved(multi->shadowMargins());
        QCOMPARE(card.right(), stage.endAnchor->geometry().right());
        path = Gallery::save(&stage.window, QStringLiteral("popup_multi_") + tag, size);
        QVERIFY(QFileInfo(path).size() > 0);
        second.dismiss();

        // The context menu, hovered, opened 50 px from the right edge.
        const QColor red = QColor::fromRgba(0xFFE53E3E);
        auto context = CustomPopupMenu::show(
            stage.host,
            {CustomPopupItem{QStringLiteral("delete"), AppIcons::trash2, QStringLiteral("Delete"),
                             red, red}},
            stage.window.mapToGlobal(QPoint(size.width() - 50, size.height() / 2)));
        QWidget* body = stage.host->topEntry(OverlayHost::Layer::popup)->content();
        settle(body);
        QCOMPARE(body->geometry().right() + 1, size.width() - qRound(8 * zoom));
        QTest::keyClick(body, Qt::Key_Down);
        AnimationClock::finishRunning();
        path = Gallery::save(&stage.window, QStringLiteral("popup_context_") + tag, size);
        QVERIFY(QFileInfo(path).size() > 0);
        QTest::keyClick(body, Qt::Key_Escape);
        QVERIFY(!TestAwait::awaitTask(std::move(context)).has_value());
    }
};

KELD_TEST(TestGalleryForms);
#include "tst_gallery_forms.moc"
