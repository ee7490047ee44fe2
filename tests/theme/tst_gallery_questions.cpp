#include "support/test_registry.h"
#include "animation_clock.h"

#include "services/stores/preferences_store.h"
#include "support/gallery_support.h"
#include "theme/app_fonts.h"
#include "theme/app_theme.h"
#include "theme/ui/clean_button.h"
#include "theme/ui/elegant/elegant_dropdown_button.h"
#include "theme/ui/elegant/elegant_list_controls.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/elegant/question_card/confirmation_question.h"
#include "theme/ui/elegant/question_card/multi_select_question.h"
#include "theme/ui/elegant/question_card/prose_question.h"
#include "theme/ui/elegant/question_card/question_card.h"
#include "theme/ui/elegant/question_card/question_card_shell.h"
#include "theme/ui/elegant/question_card/question_choice_body.h"
#include "theme/ui/elegant/question_card/question_option_pill.h"
#include "theme/ui/elegant/question_card/radio_question.h"
#include "theme/ui/page_search_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/page_intro_card.h"
#include "theme/zoom_scope.h"
#include "utils/text_controller.h"

#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace {
QList<QuestionCardOption> channels()
{
    return {{"email", "Email newsletter"},
            {"linkedin", "LinkedIn"},
            {"x", "X"},
            {"podcast", "Podcast"},
            {"events", "Local events"}};
}

} // namespace

class TestGalleryQuestions final : public QObject {
    Q_OBJECT
    // The slides and fades at eight times their pace: the checks wait for their ends.
    AnimationClock::Driver m_animations{8};

private Q_SLOTS:
    void initTestCase()
    {
        m_animations.take();
        AppFonts::ensureLoaded();
        QVERIFY(m_dir.isValid());
        PreferencesStore::instance().reloadFrom(m_dir.filePath(QStringLiteral("prefs.json")));
    }
    void cleanupTestCase() { m_animations.release(); }

    void themes_data() { Gallery::addLookRows(); }

    void questionCards_data() { themes_data(); }

    void questionCards()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        Gallery::Backdrop root;
        auto* grid = new QGridLayout(&root);
        grid->setContentsMargins(24, 24, 24, 24);
        grid->setHorizontalSpacing(24);
        grid->setVerticalSpacing(8);
        const auto add = [&](int row, int column, const QString& name, QWidget* card) {
            auto* cell = new QWidget;
            auto* box = new QVBoxLayout(cell);
            box->setContentsMargins(0, 0, 0, 0);
            box->setSpacing(6);
            box->addWidget(Gallery::caption(name));
            box->addWidget(card);
            box->addStretch(1);
            grid->addWidget(cell, row, column);
        };

        auto* multi = new MultiSelectQuestion(
            {"Where should the launch be announced?", channels(),
             QStringLiteral("Knowing the channels lets me draft one post per channel."), 2,
             std::nullopt, true},
            {});
        auto* over = new MultiSelectQuestion(
            {"Which topics matter most?", channels(), std::nullopt, std::nullopt, 2}, {});
        auto* radio = new RadioQuestion(
            {"How formal should the tone be?",
             {{"casual", "Casual"}, {"balanced", "Balanced"}, {"formal", "Formal"}},
             QStringLiteral("Sets the voice of every draft."),
             QStringLiteral("balanced"),
             true},
            {});
        auto* prose =
            new ProseQuestion({"What should the strategist know about your audience?", std::nullopt,
                               std::nullopt, QStringLiteral("Mostly local small-business owners.")},
                              {});
        auto* confirm =
            new ConfirmationQuestion({"Publish the three approved posts now?",
                                      QStringLiteral("They are scheduled for Monday otherwise.")},
                                     {});
        auto* saving = new ConfirmationQuestion({"Send the digest to the team?"}, {});
        saving->setSubmitting(true);
        auto* savingMulti = new MultiSelectQuestion({"Pick the regions", channels()}, {});
        auto* empty = new RadioQuestion({"Which plan?", {}, std::nullopt, std::nullopt, true}, {});
        auto* narrowConfirm = new ConfirmationQuestion({"Archive this goal?"}, {});
        narrowConfirm->setFixedWidth(int(340 * zoom));
        // A row gives the card its own width, so its height is asked for that width.
        auto* narrowRow = new QWidget;
        auto* narrowLayout = new QHBoxLayout(narrowRow);
        narrowLayout->setContentsMargins(0, 0, 0, 0);
        narrowLayout->addWidget(narrowConfirm);
        narrowLayout->addStretch(1);

        add(0, 0, QStringLiteral("multi-select, min 2, picked 1, hovered + focused pills"), multi);
        add(0, 1, QStringLiteral("multi-select, max 2, picked 3"), over);
        add(1, 0, QStringLiteral("radio with initial pick and Other"), radio);
        add(1, 1, QStringLiteral("prose with draft"), prose);
        add(2, 0, QStringLiteral("confirmation (row)"), confirm);
        add(2, 1, QStringLiteral("confirmation stacked below 360"), narrowRow);
        add(3, 0, QStringLiteral("multi-select submitting"), savingMulti);
        add(3, 1, QStringLiteral("no options + Other"), empty);
        add(4, 1, QStringLiteral("confirmation submitting"), saving);
        grid->setRowStretch(5, 1);

        const QSize size = QSize(1160, 1480) * zoom;
        // After the content is built: fields pick up the scope's theme on the refresh.
        Gallery::applyLook(&root, dark, zoom);
        root.resize(size);
        root.show();
        QVERIFY(QTest::qWaitForWindowActive(&root));

        for (QWidget* pill : {multi->body()->pills().at(0), multi->body()->pills().at(3)}) {
            QTest::mouseClick(pill, Qt::LeftButton);
        }
        QTest::mouseClick(multi->body()->pills().at(0), Qt::LeftButton);
        for (int i : {0, 1, 2}) {
            QTest::mouseClick(over->body()->pills().at(i), Qt::LeftButton);
        }
        QTest::mouseClick(savingMulti->body()->pills().at(2), Qt::LeftButton);
        savingMulti->setSubmitting(true);
        Gallery::hover(multi->body()->pills().at(2));
        multi->body()->pills().at(4)->setFocus(Qt::TabFocusReason);
        // The 150 ms selection blend and the ripples' fade end for the picture.
        AnimationClock::finishRunning();

        // Measures: pills 16 + 8 padding around a 16 px line of 1.55; buttons 44 high.
        const QuestionOptionPill* pill = multi->body()->pills().at(0);
        QCOMPARE(pill->height(), qCeil(16 * 1.55 * zoom + 16 * zoom));
        QCOMPARE(multi->shell()->submitButton()->height(), qRound(44 * zoom));
        QVERIFY(!multi->shell()->submitButton()->isEnabled());
        QCOMPARE(multi->body()->hint(), QStringLiteral("Pick at least 2 to continue."));
        QVERIFY(over->shell()->submitButton()->isEnabled());
        QCOMPARE(savingMulti->shell()->submitButton()->text(), QStringLiteral("Saving…"));
        QVERIFY(narrowConfirm->confirmButton()->y() < narrowConfirm->declineButton()->y());
        QCOMPARE(confirm->confirmButton()->y(), confirm->declineButton()->y());

        const QString path =
            Gallery::save(&root, QStringLiteral("questions_") + Gallery::tag(dark, zoom), size);
        QVERIFY(QFileInfo(path).size() > 0);
    }

    void introCards_data() { themes_data(); }

    void introCards()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        const auto params = [](const QString& id, bool eyebrow, bool inSheet) {
            PageIntroCard::Params p;
            p.pageId = id;
            p.title = QStringLiteral("Calendar");
            p.description = QStringLiteral(
                "Dates, deadlines and events your strategist keeps an eye on for you.");
            if (eyebrow) {
                p.eyebrow = QStringLiteral("What is on your");
            }
            p.example = QStringLiteral("the quarterly board review on 12 March");
            p.inSheet = inSheet;
            return p;
        };
        // Wide: an expanded window.
        {
            Gallery::Backdrop root;
            auto* column = new QVBoxLayout(&root);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            auto* wide = new PageIntroCard(params(QStringLiteral("gallery-wide"), true, false));
            auto* plain = new PageIntroCard(params(QStringLiteral("gallery-plain"), false, false));
            column->addWidget(wide);
            column->addWidget(plain);
            column->addStretch(1);
            const QSize size = QSize(1100, 260) * zoom;
            Gallery::applyLook(&root, dark, zoom);
            root.resize(size);
            root.show();
            QVERIFY(QTest::qWaitForWindowActive(&root));
            QVERIFY(wide->isWideLayout());
            Gallery::hover(wide->dismissButton());
            plain->dismissButton()->setFocus(Qt::TabFocusReason);
            QCOMPARE(wide->dismissButton()->width(), qRound(28 * zoom));
            QVERIFY(QFileInfo(
                        Gallery::save(
                            &root, QStringLiteral("intro_wide_") + Gallery::tag(dark, zoom), size))
                        .size() > 0);
        }
        // Compact: a narrow window, inline and in the sheet form.
        {
            Gallery::Backdrop root;
            auto* column = new QVBoxLayout(&root);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            auto* compact =
                new PageIntroCard(params(QStringLiteral("gallery-compact"), true, false));
            column->addWidget(compact);
            column->addWidget(Gallery::caption(QStringLiteral("  sheet form")));
            column->addWidget(
                new PageIntroCard(params(QStringLiteral("gallery-wide"), false, true)));
            column->addStretch(1);
            const QSize size = QSize(420, 420) * zoom;
            Gallery::applyLook(&root, dark, zoom);
            root.resize(size);
            root.show();
            QVERIFY(QTest::qWaitForWindowActive(&root));
            QVERIFY(!compact->isWideLayout());
            QVERIFY(
                QFileInfo(Gallery::save(&root,
                                        QStringLiteral("intro_compact_") + Gallery::tag(dark, zoom),
                                        size))
                    .size() > 0);
        }
    }

    void listControls_data() { themes_data(); }

    void listControls()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        const auto build = [](TextController* search) {
            ElegantListControls::Params params;
            params.searchController = search;
            params.searchHint = QStringLiteral("Search goals");
            ListControlsDropdown status;
            status.label = QStringLiteral("Everything");
            status.icon = AppIcons::filter;
            ListControlsDropdown owner;
            owner.label = QStringLiteral("Any owner");
            ListControlsDropdown sort;
            sort.label = QStringLiteral("Newest first");
            params.filters = {status, owner};
            params.sort = sort;
            auto* exportButton =
                new CleanButton(QStringLiteral("Export"), CleanButtonVariant::secondary, [] {});
            exportButton->setPadding(QMarginsF(16, 12, 16, 12));
            params.actions = {exportButton};
            params.primaryAction = new PrimaryButton(QStringLiteral("New goal"), [] {});
            return new ElegantListControls(params);
        };
        TextController wideSearch;
        TextController narrowSearch(QStringLiteral("launch"));
        TextController aloneSearch;
        {
            Gallery::Backdrop root;
            auto* column = new QVBoxLayout(&root);
            column->setContentsMargins(0, 24, 0, 24);
            column->setSpacing(int(24 * zoom));
            auto* controls = build(&wideSearch);
            column->addWidget(controls);
            column->addStretch(1);
            const QSize size = QSize(1280, 200) * zoom;
            Gallery::applyLook(&root, dark, zoom);
            root.resize(size);
            root.show();
            QVERIFY(QTest::qWaitForWindowActive(&root));
            QVERIFY(controls->card());
            QTRY_VERIFY_WITH_TIMEOUT(controls->isWideLayout(), 1000);
            QCOMPARE(controls->filterPills().first()->height(), qRound(46 * zoom));
            Gallery::hover(controls->sortPill());
            QVERIFY(QFileInfo(Gallery::save(&root,
                                            QStringLiteral("list_controls_wide_") +
                                                Gallery::tag(dark, zoom),
                                            size))
                        .size() > 0);
        }
        {
            Gallery::Backdrop root;
            auto* column = new QVBoxLayout(&root);
            column->setContentsMargins(16, 16, 16, 16);
            column->setSpacing(int(20 * zoom));
            auto* controls = build(&narrowSearch);
            auto* alone = new PageSearchField(&aloneSearch, QStringLiteral("Search contacts"));
            column->addWidget(controls);
            column->addWidget(Gallery::caption(QStringLiteral("page search field alone, focused")));
            column->addWidget(alone);
            column->addStretch(1);
            const QSize size = QSize(520, 420) * zoom;
            Gallery::applyLook(&root, dark, zoom);
            root.resize(size);
            root.show();
            QVERIFY(QTest::qWaitForWindowActive(&root));
            QVERIFY(!controls->card());
            QTRY_VERIFY_WITH_TIMEOUT(!controls->isWideLayout(), 1000);
            alone->editor()->setFocus(Qt::TabFocusReason);
            QVERIFY(controls->searchField()->clearButton()->isVisible());
            QVERIFY(QFileInfo(Gallery::save(&root,
                                            QStringLiteral("list_controls_narrow_") +
                                                Gallery::tag(dark, zoom),
                                            size))
                        .size() > 0);
        }
    }

private:
    QTemporaryDir m_dir;
};

KELD_TEST(TestGalleryQuestions);
#include "tst_gallery_questions.moc"
