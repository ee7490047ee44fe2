#include "support/test_registry.h"
#include "animation_clock.h"

#include "support/await_task.h"
#include "support/screenshot.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/ui/elegant/elegant_choice_dialog.h"
#include "theme/ui/elegant/elegant_confirm_dialog.h"
#include "theme/ui/elegant/elegant_dialog_surface.h"
#include "theme/ui/elegant/elegant_draggable_sheet.h"
#include "theme/ui/elegant/elegant_info_dialog.h"
#include "theme/ui/elegant/elegant_loading_controller.h"
#include "theme/ui/elegant/elegant_modal_sheet.h"
#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/elegant/elegant_sheet_surface.h"
#include "theme/ui/elegant/elegant_unsaved_changes_dialog.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"
#include "theme/ui/overlay_host.h"
#include "theme/ui/styled_text_label.h"
#include "theme/zoom_scope.h"

#include <QFileInfo>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A page with text and cards, so the blurred layer has something to blur.
class Page final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), AppTheme::bg(this));
        p.setFont(AppTheme::headlineLarge.font());
        p.setPen(AppTheme::txtPrimary(this));
        p.drawText(QPointF(40, 64), QStringLiteral("Tasks this week"));
        for (int i = 0; i < 4; ++i) {
            const QRectF card(40 + (i % 2) * 460, 100 + (i / 2) * 170, 430, 150);
            AppTheme::cleanCardDecorationThemed(this).paint(p, card);
            p.setFont(AppTheme::labelLarge.font());
            p.setPen(AppTheme::txtPrimary(this));
            p.drawText(card.adjusted(20, 20, -20, -20), QStringLiteral("Follow up with the venue"));
            p.setFont(AppTheme::bodySmall.font());
            p.setPen(AppTheme::txtSecondary(this));
            p.drawText(card.adjusted(20, 52, -20, -20), Qt::TextWordWrap,
                       QStringLiteral("Confirm the catering numbers and send the floor plan to "
                                      "the team before Thursday."));
        }
    }
};

struct GalleryDialogsStage {
    QWidget window;
    OverlayHost* host = nullptr;

    GalleryDialogsStage(bool dark, double zoom)
    {
        AppFonts::ensureLoaded();
        AppTheme::setScopeTheme(&window, dark ? AppTheme::darkTheme() : AppTheme::lightTheme());
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        host = new OverlayHost;
        layout->addWidget(host);
        host->setPage(new Page);
        if (zoom != 1.0) {
            ZoomScope::setFactor(host, zoom);
        }
        window.resize(1000, 680);
        window.show();
    }
};

QWidget* pickerRows()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (const char* name : {"Alex Morgan", "Priya Shah", "Sam Lee", "Jordan Blake"}) {
        layout->addWidget(new StyledTextLabel(QString::fromLatin1(name), AppTheme::bodyMedium,
                                              &AppTheme::txtPrimary));
    }
    return column;
}

QWidget* fillText(const QString& text)
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(20, 12, 20, 20);
    layout->addWidget(new StyledTextLabel(text, AppTheme::headlineSmall, &AppTheme::txtPrimary));
    layout->addWidget(new StyledTextLabel(QStringLiteral("Every step of the rule, one per row."),
                                          AppTheme::bodyMedium, &AppTheme::txtSecondary));
    layout->addStretch(1);
    return column;
}

enum class Shot { sheet, fullSheet, draggable, raw, confirm, info, unsaved, loading, choice };

} // namespace

class TestGalleryDialogs final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase() { m_animations.take(); }
    void cleanupTestCase() { m_animations.release(); }
    void renders_data()
    {
        QTest::addColumn<Shot>("shot");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<double>("zoom");
        const QList<std::pair<const char*, Shot>> shots{{"sheet", Shot::sheet},
                                                        {"full_sheet", Shot::fullSheet},
                                                        {"draggable_sheet", Shot::draggable},
                                                        {"raw_sheet", Shot::raw},
                                                        {"confirm", Shot::confirm},
                                                        {"info", Shot::info},
                                                        {"unsaved_changes", Shot::unsaved},
                                                        {"loading", Shot::loading},
                                                        {"choice", Shot::choice}};
        for (const auto& [name, shot] : shots) {
            QTest::addRow("%s_light", name) << shot << false << 1.0;
            QTest::addRow("%s_dark", name) << shot << true << 1.0;
        }
        QTest::addRow("sheet_light_zoom150") << Shot::sheet << false << 1.5;
        QTest::addRow("confirm_dark_zoom150") << Shot::confirm << true << 1.5;
    }

    void renders()
    {
        QFETCH(Shot, shot);
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        GalleryDialogsStage stage(dark, zoom);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        std::optional<QCoro::Task<std::optional<QVariant>>> sheet;
        std::optional<QCoro::Task<std::optional<bool>>> confirm;
        std::optional<QCoro::Task<void>> info;
        std::optional<QCoro::Task<std::optional<UnsavedChangesChoice>>> unsaved;
        std::optional<QCoro::Task<std::optional<int>>> choice;
        std::unique_ptr<ElegantLoadingController> loading;
        std::optional<QCoro::Task<void>> loadingShown;
        switch (shot) {
        case Shot::sheet:
            sheet.emplace(
                showElegantSheet(stage.host, pickerRows(), {QStringLiteral("ASSIGN TO"), false}));
            break;
        case Shot::fullSheet:
            sheet.emplace(showElegantFullSheet(stage.host, fillText(QStringLiteral("History"))));
            break;
        case Shot::draggable:
            sheet.emplace(showElegantDraggableSheet(stage.host, [](QWidget*, auto*) {
                return fillText(QStringLiteral("Where does this rule apply?"));
            }));
            break;
        case Shot::raw: {
            ElegantRawSheetOptions options;
            options.backgroundColor = AppTheme::bgCard(stage.host);
            options.shape = CornerRadii::top(20);
            options.showDragHandle = true;
            sheet.emplace(showElegantRawSheet(
                stage.host, [](QWidget*) { return fillText(QStringLiteral("Hand off to X")); },
                options));
            break;
        }
        case Shot::confirm:
            confirm.emplace(showElegantConfirm(
                stage.host, QStringLiteral("Delete this task?"), QStringLiteral("Delete"),
                {QStringLiteral("The task and its steps are removed for everyone on the team."),
                 nullptr}));
            break;
        case Shot::info:
            info.emplace(showElegantInfoDialog(
                stage.host, QStringLiteral("Check your inbox"),
                QStringLiteral("We sent a sign-in link to your e-mail address.")));
            break;
        case Shot::unsaved:
            unsaved.emplace(showElegantUnsavedChanges(
                stage.host, QStringLiteral("You have changes to this note that are not saved.")));
            break;
        case Shot::choice:
            choice.emplace(showElegantChoiceDialog(
                stage.host, QStringLiteral("Wrong App"),
                QStringLiteral("Your account is registered on another app. Please download and "
                               "use that app to sign in."),
                {QStringLiteral("OK"), QStringLiteral("Get the app")},
                AppIcons::triangleExclamationPoint));
            break;
        case Shot::loading:
            loading = std::make_unique<ElegantLoadingController>(
                stage.host, QStringLiteral("Removing from list..."));
            loadingShown.emplace(loading->show());
            QTRY_VERIFY_WITH_TIMEOUT(loading->dialog() != nullptr, 1000);
            break;
        }
        auto* entry = stage.host->topEntry(OverlayHost::Layer::sheet);
        QVERIFY(entry);
        QWidget* surface = entry->content();
        if (auto* s = qobject_cast<ElegantSheetSurface*>(surface)) {
            QTRY_VERIFY_WITH_TIMEOUT(s->isSettled(), 2000);
            if (shot == Shot::sheet) {
                QCOMPARE(s->sheet()->width(), qRound(560 * zoom));
            }
            if (shot == Shot::draggable) {
                QCOMPARE(s->sheet()->height(), qRound(0.55 * 680));
            }
        } else if (auto* d = qobject_cast<ElegantDialogSurface*>(surface)) {
            QTRY_VERIFY_WITH_TIMEOUT(d->isSettled(), 2000);
            QCOMPARE(d->card()->width(), qRound((shot == Shot::loading ? 320 : 420) * zoom));
        }

        const QString name =
            QStringLiteral("dialogs_%1").arg(QString::fromLatin1(QTest::currentDataTag()));
        const QString path = Screenshot::save(&stage.window, name, QSize(1000, 680),
                                              QCoreApplication::applicationDirPath() +
                                                  QStringLiteral("/../gallery"));
        qInfo().noquote() << path;
        QVERIFY(QFileInfo(path).size() > 0);

        if (auto* route = ElegantRoute::of(entry->content()->findChild<QWidget*>())) {
            route->pop();
        }
        if (sheet) {
            TestAwait::awaitTask(std::move(*sheet));
        }
        if (confirm) {
            TestAwait::awaitTask(std::move(*confirm));
        }
        if (info) {
            TestAwait::awaitTask(std::move(*info));
        }
        if (unsaved) {
            TestAwait::awaitTask(std::move(*unsaved));
        }
        if (choice) {
            TestAwait::awaitTask(std::move(*choice));
        }
        if (loadingShown) {
            TestAwait::awaitTask(std::move(*loadingShown));
        }
    }
};

KELD_TEST(TestGalleryDialogs);
#include "tst_gallery_dialogs.moc"
