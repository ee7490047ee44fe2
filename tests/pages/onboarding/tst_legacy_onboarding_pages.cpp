#include "support/finish_animations.h"
#include "support/painted_ink.h"
#include "support/gallery_support.h"
#include "support/json_cell.h"
#include "support/loopback_service_host.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"

#include "theme/ui/styled_text_label.h"

#include "pages/onboarding/legacy_onboarding_page.h"
#include "pages/onboarding/legacy_onboarding_summary_page.h"
#include "repositories/onboarding_repository.h"
#include "services/net/dio_client.h"
#include "state/onboarding/onboarding_scheduler.h"
#include "state/onboarding_provider.h"
#include "theme/app_fonts.h"
#include "theme/motion.h"
#include "theme/ui/elegant_popup_menu.h"
#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/page_states.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/page_top_bar.h"
#include "theme/ui/text_action_button.h"
#include "theme/ui/top_bar_icon_button.h"
#include "utils/text_controller.h"
#include "widgets/onboarding/legacy/onboarding_progress.h"
#include "widgets/onboarding/legacy/onboarding_step_card.h"
#include "widgets/onboarding/legacy/onboarding_step_status.h"
#include "widgets/onboarding/onboarding_input_field.h"

#include <QTest>

#include <cmath>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <chrono>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

using LegacyPagesJson = nlohmann::ordered_json;
using LegacyPagesReply = FakeService::Reply;

// Timers that never fire on their own: the page is looked at between polls.
class LegacyPagesScheduler final : public OnboardingScheduler {
public:
    Handle schedule(std::chrono::milliseconds, QObject*, std::function<void()>) override
    {
        return ++m_next;
    }
    void cancel(Handle) override {}

private:
    Handle m_next = 0;
};

OnboardingStep legacyPagesStep(const QString& id, bool input, bool canSkip)
{
    OnboardingStep step;
    step.id = id;
    step.title = u"Research"_s;
    step.icon = u"Research"_s;
    step.requiresUserInput = input;
    step.canSkip = canSkip;
    return step;
}

// The step-list header over four steps: "intro" done, "research" failed, "goals" and "wrap"
// waiting, `current` the current one.
OnboardingProgress::Data legacyPagesChipData(const QString& current)
{
    OnboardingProgress::Data data;
    for (const auto& [id, title] :
         QList<std::pair<QString, QString>>{{u"intro"_s, u"Introduction"_s},
                                            {u"research"_s, u"Research"_s},
                                            {u"goals"_s, u"Goals"_s},
                                            {u"wrap"_s, u"Wrap up"_s}}) {
        OnboardingStep step;
        step.id = id;
        step.title = title;
        data.steps.append(step);
    }
    StepStatus done;
    done.status = OnboardingStepState::completed;
    StepStatus failed;
    failed.status = OnboardingStepState::failed;
    data.status.stepStatuses = {{u"intro"_s, done}, {u"research"_s, failed}};
    data.progress = 0.25;
    data.currentStepId = current;
    return data;
}

// The chip drawn for step `number` (from 1).
QWidget* legacyPagesChip(QWidget* header, int number)
{
    const QString name = u"Step "_s + QString::number(number) + u": "_s;
    for (QWidget* widget : header->findChildren<QWidget*>()) {
        if (widget->isVisible() && widget->accessibleName().startsWith(name)) {
            return widget;
        }
    }
    return nullptr;
}

// How strongly the pixels one step outside `chip` differ from the plain background around it:
// 0 without a shadow.
int legacyPagesShadowAround(QWidget* header, QWidget* chip)
{
    const QImage image = PaintedInk::painted(header, Qt::white);
    const QRect box(chip->mapTo(header, QPoint()), chip->size());
    int strongest = 0;
    const auto read = [&](int x, int y) {
        const QColor c(image.pixel(x, y));
        strongest = std::max({strongest, 255 - c.red(), 255 - c.green(), 255 - c.blue()});
    };
    for (int x = box.left() + 8; x < box.right() - 8; ++x) {
        read(x, box.top() - 1);
        read(x, box.bottom() + 1);
    }
    for (int y = box.top() + 8; y < box.bottom() - 8; ++y) {
        read(box.left() - 1, y);
        read(box.right() + 1, y);
    }
    return strongest;
}

LegacyPagesJson legacyPagesConfig()
{
    return LegacyPagesJson::parse(R"({"data": {"steps": [
        {"id": "introduction", "order": 1, "title": "Introduction", "icon": "person",
         "description": "Tell us who you are and where you post.", "requiresUserInput": true},
        {"id": "research", "order": 2, "title": "Research", "icon": "research", "canSkip": true},
        {"id": "twitter", "order": 3, "title": "Twitter", "icon": "twitter", "canSkip": true},
        {"id": "goals", "order": 4, "title": "Goals", "icon": "done", "requiresUserInput": true}
    ]}})");
}

} // namespace

class TestLegacyOnboardingPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { AppFonts::ensureLoaded(); }

    void cardContentByState_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("input");
        QTest::addColumn<bool>("canSkip");
        QTest::addColumn<int>("content");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("retry");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<bool>("headerSkip");
        using S = OnboardingStepState;
        using C = OnboardingStepCard::Content;
        QTest::newRow("pending with input")
            << int(S::pending) << true << true << int(C::input) << "" << false << false << true;
        QTest::newRow("pending without input")
            << int(S::pending) << false << false << int(C::pendingNotice) << "" << false << false
            << false;
        QTest::newRow("running with input")
            << int(S::inProgress) << true << true << int(C::input) << "" << false << false << false;
        QTest::newRow("running without input")
            << int(S::inProgress) << false << true << int(C::statusPanel)
            << "Processing Research..." << false << false << false;
        QTest::newRow("completed") << int(S::completed) << true << true << int(C::statusPanel)
                                   << "Research Complete!" << false << false << false;
        QTest::newRow("skipped") << int(S::skipped) << false << true << int(C::statusPanel)
                                 << "Research Skipped" << false << false << false;
        QTest::newRow("failed, skippable")
            << int(S::failed) << false << true << int(C::statusPanel)
            << "Failed to complete Research" << true << true << false;
        QTest::newRow("failed, not skippable")
            << int(S::failed) << true << false << int(C::statusPanel)
            << "Failed to complete Research" << true << false << false;
    }

    void cardContentByState()
    {
        QFETCH(int, state);
        QFETCH(bool, input);
        QFETCH(bool, canSkip);
        QFETCH(int, content);
        QFETCH(QString, message);
        QFETCH(bool, retry);
        QFETCH(bool, skip);
        QFETCH(bool, headerSkip);
        OnboardingStepCard::Params params;
        params.step = legacyPagesStep(u"research"_s, input, canSkip);
        params.status.status = OnboardingStepState(state);
        params.onRetry = [] {};
        params.onSkip = [] {};
        params.onSubmit = [](const QString&) {};
        OnboardingStepCard card(std::move(params));
        QCOMPARE(int(card.content()), content);
        QCOMPARE(card.headerSkip() != nullptr, headerSkip);
        if (card.statusPanel()) {
            QCOMPARE(card.statusPanel()->message(), message);
            QCOMPARE(card.statusPanel()->retryButton() != nullptr, retry);
            QCOMPARE(card.statusPanel()->skipButton() != nullptr, skip);
        }
    }

    void failedPanelWithoutActionsHasNoButtons()
    {
        std::unique_ptr<OnboardingStepStatus> panel(
            OnboardingStepStatus::failed(u"Timed out"_s, {}, {}));
        QVERIFY(!panel->retryButton());
        QVERIFY(!panel->skipButton());
        QVERIFY(panel->findChildren<PrimaryButton*>().isEmpty());
    }

    void substepsFollowThePanel()
    {
        OnboardingStepCard::Params params;
        params.step = legacyPagesStep(u"research"_s, false, false);
        params.status.status = OnboardingStepState::failed;
        params.status.substeps = {
            {u"market_scan"_s, OnboardingStepState::failed, u""_s, u""_s},
            {u"peers"_s, OnboardingStepState::completed, u"Peers found"_s, std::nullopt}};
        OnboardingStepCard card(std::move(params));
        QVERIFY(card.substepList());
        QCOMPARE(OnboardingStepCard::substepTitle({u"market_scan"_s, {}, u""_s, {}}),
                 u"Market Scan"_s);
        QCOMPARE(OnboardingStepCard::substepTitle({u"peers"_s, {}, u"Peers found"_s, {}}),
                 u"Peers found"_s);
    }

    // A failed sub-step's error keeps to two lines, the second ending with an ellipsis, instead
    // of being clipped part-way through a line.
    void substepErrorStopsAtTwoLines()
    {
        const QString words = u"The market scan could not reach the listings service in time "_s;
        const QString error = words + words + words + words;
        OnboardingStepCard::Params params;
        params.step = legacyPagesStep(u"research"_s, false, false);
        params.status.status = OnboardingStepState::failed;
        params.status.substeps = {{u"market_scan"_s, OnboardingStepState::failed, u""_s, error}};
        OnboardingStepCard card(std::move(params));
        card.resize(420, 600);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        StyledTextLabel* shown = nullptr;
        for (auto* label : card.findChildren<StyledTextLabel*>()) {
            shown = label->text() == error ? label : shown;
        }
        QVERIFY(shown);
        const QStringList drawn = shown->shownLines(shown->width());
        QCOMPARE(drawn.size(), qsizetype(2));
        QVERIFY2(drawn.last().endsWith(u'\u2026'), qPrintable(drawn.last()));
        QCOMPARE(shown->heightForWidth(shown->width()), int(std::ceil(shown->lineHeight() * 2)));
    }

    void glyphs_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("asset");
        QTest::addColumn<QString>("glyph");
        QTest::newRow("any case") << "Research"
                                  << "" << AppIcons::search.name;
        QTest::newRow("a platform logo") << "linkedin"
                                         << "assets/icons/linkedin.svg"
                                         << "";
        QTest::newRow("calendar_today") << "calendar_today"
                                        << "" << AppIcons::calendar.name;
        QTest::newRow("unknown") << "rocket-fuel"
                                 << "" << AppIcons::circleDot.name;
    }

    void glyphs()
    {
        QFETCH(QString, icon);
        QFETCH(QString, asset);
        QFETCH(QString, glyph);
        const OnboardingStepCard::Glyph chosen = OnboardingStepCard::glyphFor(icon);
        QCOMPARE(chosen.asset.value_or(QString()), asset);
        if (!glyph.isEmpty()) {
            QCOMPARE(QString::fromLatin1(chosen.icon.name), glyph);
        }
    }

    void progressHeader_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("percent");
        QTest::newRow("rounds") << 0.126 << "13%";
        QTest::newRow("half away from zero") << 0.125 << "13%";
        QTest::newRow("beyond the track") << 1.2 << "120%";
        QTest::newRow("nothing") << 0.0 << "0%";
    }

    void progressHeader()
    {
        QFETCH(double, progress);
        QFETCH(QString, percent);
        OnboardingProgress::Data data;
        data.steps = {legacyPagesStep(u"a"_s, false, false), legacyPagesStep(u"b"_s, false, false)};
        StepStatus done;
        done.status = OnboardingStepState::completed;
        data.status.stepStatuses = {{u"a"_s, done}};
        data.progress = progress;
        data.currentStepId = u"a"_s;
        OnboardingProgress header(data);
        QCOMPARE(header.shownPercent(), percent);
        const QList<OnboardingProgress::Chip> chips = header.chips();
        QCOMPARE(chips.size(), 2);
        // Current and completed at once: both flags, the chip draws the current colours.
        QVERIFY(chips.at(0).isCurrent && chips.at(0).isCompleted);
        QCOMPARE(chips.at(1).number, 2);
        QVERIFY(!chips.at(1).isCurrent && !chips.at(1).isCompleted);
    }

    // Only the current chip casts its soft shadow, whole inside the strip. When another step
    // becomes current both chips change their look through the motion helper (under way at
    // first with motion, at once with less): the shadow moves to the new current chip, which
    // then paints the fill the current chip had.
    void stepChipsChangeTheirLook_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::newRow("motion") << false;
        QTest::newRow("less motion") << true;
    }
    void stepChipsChangeTheirLook()
    {
        QFETCH(bool, reduced);
        const struct Reset {
            ~Reset() { ReducedMotion::instance().setReducedForTesting(std::nullopt); }
        } reset;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* header = new OnboardingProgress(legacyPagesChipData(u"goals"_s));
        layout->addWidget(header);
        window.resize(700, 140);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        finishAnimations(&window);
        QWidget* goals = legacyPagesChip(header, 3);
        QWidget* wrap = legacyPagesChip(header, 4);
        QVERIFY(goals && wrap);
        // The strip holds the shadow: the chip stands clear of its top and bottom.
        QVERIFY(goals->mapTo(header, QPoint()).y() - header->height() + 36 > 0);
        QVERIFY(legacyPagesShadowAround(header, goals) > 6);
        for (const int other : {1, 2, 4}) {
            QCOMPARE(legacyPagesShadowAround(header, legacyPagesChip(header, other)), 0);
        }
        const auto insideFill = [header](QWidget* chip) {
            const QImage image = PaintedInk::painted(header, Qt::white);
            return QColor(image.pixel(chip->mapTo(header, QPoint(3, chip->height() / 2))));
        };
        const QColor currentFill = insideFill(goals);
        const QColor waitingFill = insideFill(wrap);
        QVERIFY(currentFill != waitingFill);

        ReducedMotion::instance().setReducedForTesting(reduced);
        header->setData(legacyPagesChipData(u"wrap"_s));
        // The same chips, changing where they stand.
        QCOMPARE(legacyPagesChip(header, 3), goals);
        QCOMPARE(legacyPagesChip(header, 4), wrap);
        if (reduced) {
            QCOMPARE(header->chipChange(3), 1.0);
        } else {
            QVERIFY(header->chipChange(3) < 1.0);
            QVERIFY(header->chipChange(2) < 1.0);
        }
        finishAnimations(&window);
        QCOMPARE(header->chipChange(3), 1.0);
        QVERIFY(legacyPagesShadowAround(header, wrap) > 6);
        QCOMPARE(legacyPagesShadowAround(header, goals), 0);
        QCOMPARE(insideFill(wrap), currentFill);
        QCOMPARE(insideFill(goals), waitingFill);
    }

    void linkedinWithoutAUsernameDisablesContinue()
    {
        LoopbackServiceHost host;
        OnboardingProvider::setProfileSourceForTesting(
            []() -> QCoro::Task<std::optional<LegacyPagesJson>> { co_return std::nullopt; });
        host.fake.on("GET", u"/onboarding/config"_s, LegacyPagesReply::json(legacyPagesConfig()));
        host.fake.on("GET", u"/onboarding"_s,
                     LegacyPagesReply::json(
                         {{"overallStatus", "IN_PROGRESS"}, {"currentStepId", "introduction"}}));
        auto page = makePage();
        page->resize(900, 900);
        page->show();
        QTRY_VERIFY_WITH_TIMEOUT(page->card(), 5000);
        OnboardingInputField* input = page->card()->inputField();
        QVERIFY(input);
        input->text()->setText(u"I write about climate policy."_s);
        QTRY_VERIFY(input->submitButton()->isEnabled());
        // Tapping the only picked platform keeps it picked.
        QTest::mouseClick(page->platformChip(u"twitter"_s), Qt::LeftButton);
        QCOMPARE(page->controller().provider().platforms(), QStringList{u"twitter"_s});
        QVERIFY(!page->linkedinField());
        QTest::mouseClick(page->platformChip(u"linkedin"_s), Qt::LeftButton);
        QCOMPARE(page->controller().provider().platforms(),
                 (QStringList{u"twitter"_s, u"linkedin"_s}));
        QVERIFY(page->linkedinField());
        QVERIFY(!page->card()->inputField()->submitButton()->isEnabled());
        page->controller().setLinkedinUsername(u"   "_s);
        QVERIFY(!page->card()->inputField()->submitButton()->isEnabled());
        page->controller().setLinkedinUsername(u"jane-doe"_s);
        QVERIFY(page->card()->inputField()->submitButton()->isEnabled());
        // The card stayed: what was typed is still there.
        QCOMPARE(page->card()->inputField()->text()->text(), u"I write about climate policy."_s);
        OnboardingProvider::setProfileSourceForTesting({});
    }

    void aLatePrefillReplacesTheIntroduction()
    {
        LoopbackServiceHost host;
        OnboardingProvider::setProfileSourceForTesting(
            []() -> QCoro::Task<std::optional<LegacyPagesJson>> {
                co_return LegacyPagesJson{{"data", {{"name", "Sam"}, {"introduction", "I bake."}}}};
            });
        host.fake.on("GET", u"/onboarding/config"_s, LegacyPagesReply::json(legacyPagesConfig()));
        host.fake.on("GET", u"/onboarding"_s,
                     LegacyPagesReply::json(
                         {{"overallStatus", "IN_PROGRESS"}, {"currentStepId", "introduction"}}));
        auto page = makePage();
        QTRY_VERIFY_WITH_TIMEOUT(page->card() && page->card()->inputField() &&
                                     page->card()->inputField()->text()->text() ==
                                         u"Sam - I bake."_s,
                                 5000);
        OnboardingProvider::setProfileSourceForTesting({});
    }

    // The bar's options button is named, with that name as its tooltip, and opens its two
    // choices under itself.
    void optionsButtonOpensItsMenu()
    {
        LoopbackServiceHost service;
        OnboardingProvider::setProfileSourceForTesting(
            []() -> QCoro::Task<std::optional<LegacyPagesJson>> { co_return std::nullopt; });
        service.fake.on("GET", u"/onboarding/config"_s,
                        LegacyPagesReply::json(legacyPagesConfig()));
        service.fake.on("GET", u"/onboarding"_s,
                        LegacyPagesReply::json(
                            {{"overallStatus", "IN_PROGRESS"}, {"currentStepId", "introduction"}}));
        auto* page = makePage().release();
        std::unique_ptr<OverlayHost> host(openOverlayWindow(page, QSize(900, 900)));
        QVERIFY(host);
        TopBarIconButton* options = page->optionsButton();
        QVERIFY(options);
        QCOMPARE(options->accessibleName(), u"Onboarding options"_s);
        QCOMPARE(options->toolTip(), u"Onboarding options"_s);
        QVERIFY(options->appIcon() == AppIcons::moreHorizontal);
        QTest::mouseClick(options, Qt::LeftButton);
        ElegantPopupMenu* menu = nullptr;
        QVERIFY(
            QTest::qWaitFor([&] { return (menu = host->findChild<ElegantPopupMenu*>()); }, 2000));
        QStringList labels;
        for (const ElegantPopupItem& item : menu->items()) {
            labels.append(item.label);
        }
        QCOMPARE(labels, (QStringList{u"Skip for now"_s, u"Don't show again"_s}));
        OnboardingProvider::setProfileSourceForTesting({});
    }

    void summaryBadges_data()
    {
        QTest::addColumn<JsonCell>("json");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("rateTone");
        using T = OnboardingSummaryPage::BadgeTone;
        QTest::newRow("nothing counted") << JsonCell{{{"totalCount", 0}}}
                                         << QStringList{"0% success", "0/0 steps"} << int(T::error);
        QTest::newRow("skipped count as success")
            << JsonCell{{{"completedCount", 7},
                         {"skippedCount", 1},
                         {"totalCount", 8},
                         {"totalDurationMs", 0}}}
            << QStringList{"100% success", "7/8 steps", "in 0s"} << int(T::success);
        QTest::newRow("half") << JsonCell{{{"completedCount", 1},
                                           {"skippedCount", 1},
                                           {"totalCount", 4},
                                           {"totalDurationMs", 125400}}}
                              << QStringList{"50% success", "1/4 steps", "in 2m 5s"}
                              << int(T::warning);
        QTest::newRow("three steps without counts")
            << JsonCell{{{"steps",
                          {{{"status", "COMPLETED"}},
                           {{"status", "SKIPPED"}},
                           {{"status", "FAILED"}}}}}}
            << QStringList{"67% success", "1/3 steps"} << int(T::warning);
    }

    void summaryBadges()
    {
        QFETCH(JsonCell, json);
        QFETCH(QStringList, labels);
        QFETCH(int, rateTone);
        const QList<OnboardingSummaryPage::Badge> badges =
            OnboardingSummaryPage::badgesFor(OnboardingSummary::fromJson(json.value));
        QStringList shown;
        for (const auto& badge : badges) {
            shown.append(badge.label);
        }
        QCOMPARE(shown, labels);
        QCOMPARE(int(badges.first().tone), rateTone);
        QCOMPARE(OnboardingSummaryPage::statusLabel(OnboardingStepState::inProgress), u"Pending"_s);
    }

    void summarySections_data()
    {
        QTest::addColumn<JsonCell>("json");
        QTest::addColumn<bool>("steps");
        QTest::addColumn<bool>("supporter");
        QTest::addColumn<bool>("qr");
        QTest::newRow("no steps, no card")
            << JsonCell{{{"totalCount", 0}}} << false << false << false;
        QTest::newRow("a card without a QR code")
            << JsonCell{{{"steps", {{{"title", "Research"}, {"status", "COMPLETED"}}}},
                         {"supporterCard",
                          {{"cardId", "c1"}, {"supportLink", "keld.example/s/c1"}}}}}
            << true << true << false;
        QTest::newRow("a QR code that is not base64")
            << JsonCell{{{"supporterCard",
                          {{"cardId", "c1"},
                           {"supportLink", "l"},
                           {"qrCodeDataUrl", "data:image/png;base64,***"}}}}}
            << false << true << true;
    }

    void summarySections()
    {
        QFETCH(JsonCell, json);
        QFETCH(bool, steps);
        QFETCH(bool, supporter);
        QFETCH(bool, qr);
        LoopbackServiceHost host;
        host.fake.on("GET", u"/onboarding/summary"_s,
                     LegacyPagesReply::json({{"data", json.value}}));
        auto page = makeSummaryPage();
        QTRY_COMPARE_WITH_TIMEOUT(page->states()->phase(), PageStates::Phase::content, 5000);
        QCOMPARE(page->stepList() != nullptr, steps);
        QCOMPARE(page->supporterSection() != nullptr, supporter);
        QCOMPARE(page->qrBox() != nullptr, qr);
        QVERIFY(page->continueButton());
        // Shown without the shell: the page carries the bar under the window's controls.
        QVERIFY(page->findChild<PageTopBar*>());
    }

    void screens_data() { Gallery::addLookRows(); }

    void screens()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        if (zoom != 1.0) {
            QSKIP("light and dark at 100 % are enough for these screens");
        }
        const QString tag = Gallery::tag(dark, zoom);
        LoopbackServiceHost host;
        OnboardingProvider::setProfileSourceForTesting(
            []() -> QCoro::Task<std::optional<LegacyPagesJson>> { co_return std::nullopt; });
        host.fake.on("GET", u"/onboarding/config"_s, LegacyPagesReply::json(legacyPagesConfig()));
        const QSize size(1100, 900);
        {
            host.fake.on("GET", u"/onboarding"_s,
                         LegacyPagesReply::json({{"overallStatus", "IN_PROGRESS"},
                                                 {"currentStepId", "introduction"}}));
            Gallery::Backdrop root;
            auto page = makePage();
            QVERIFY(stage(root, page.release(), dark, size));
            auto* onboarding = root.findChild<OnboardingPage*>();
            QTRY_VERIFY_WITH_TIMEOUT(onboarding->card(), 5000);
            onboarding->controller().togglePlatform(u"linkedin"_s);
            QVERIFY(shoot(root, u"legacy_onboarding_intro_"_s + tag, size));
        }
        {
            host.fake.on("GET", u"/onboarding"_s, LegacyPagesReply::json(LegacyPagesJson::parse(R"({
                "overallStatus": "IN_PROGRESS", "currentStepId": "research",
                "stepStatuses": {"introduction": "COMPLETED",
                                 "research": {"status": "FAILED", "error": "We could not reach your site."}},
                "twitterStatus": "SKIPPED",
                "research": {"site_scan": {"status": "COMPLETED"},
                             "market_scan": {"status": "FAILED", "error": "The search timed out."},
                             "peers": {"status": "IN_PROGRESS", "title": "Finding peers"}}})")));
            Gallery::Backdrop root;
            QVERIFY(stage(root, makePage().release(), dark, size));
            auto* onboarding = root.findChild<OnboardingPage*>();
            QTRY_VERIFY_WITH_TIMEOUT(onboarding->card(), 5000);
            QVERIFY(shoot(root, u"legacy_onboarding_failed_"_s + tag, size));
        }
        {
            // A 1×1 PNG stands in for the QR code.
            const char* png = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAC"
                              "hwGA60e6kgAAAABJRU5ErkJggg==";
            LegacyPagesJson summary = LegacyPagesJson::parse(R"({
                "steps": [{"stepId": "introduction", "title": "Introduction", "status": "COMPLETED",
                           "message": "Profile saved"},
                          {"stepId": "research", "title": "Research", "status": "FAILED",
                           "message": "The search timed out"},
                          {"stepId": "twitter", "title": "Twitter", "status": "SKIPPED"},
                          {"stepId": "goals", "title": "Goals", "status": "IN_PROGRESS"}],
                "totalDurationMs": 125400,
                "supporterCard": {"cardId": "c1", "supportLink": "keld.example/support/jane-doe"}})");
            summary["supporterCard"]["qrCodeDataUrl"] = std::string("data:image/png;base64,") + png;
            host.fake.on("GET", u"/onboarding/summary"_s,
                         LegacyPagesReply::json({{"data", summary}}));
            Gallery::Backdrop root;
            QVERIFY(stage(root, makeSummaryPage().release(), dark, QSize(1100, 1300)));
            auto* page = root.findChild<OnboardingSummaryPage*>();
            QTRY_COMPARE_WITH_TIMEOUT(page->states()->phase(), PageStates::Phase::content, 5000);
            QVERIFY(shoot(root, u"legacy_onboarding_summary_"_s + tag, QSize(1100, 1300)));
        }
        {
            // The progress header alone, its chips close up.
            Gallery::Backdrop root;
            auto* header = new OnboardingProgress(legacyPagesChipData(u"goals"_s));
            auto* box = new QWidget;
            auto* inside = new QVBoxLayout(box);
            inside->setContentsMargins(24, 24, 24, 24);
            inside->addWidget(header);
            inside->addStretch(1);
            QVERIFY(stage(root, box, dark, QSize(620, 140)));
            QVERIFY(shoot(root, u"legacy_onboarding_chips_"_s + tag, QSize(620, 140)));
        }
        OnboardingProvider::setProfileSourceForTesting({});
    }

private:
    std::unique_ptr<OnboardingPage> makePage()
    {
        LegacyOnboardingController::Inputs inputs;
        inputs.repository = std::make_shared<OnboardingRepository>(DioClient::instance());
        inputs.scheduler = &m_scheduler;
        inputs.windowHome = [] { return u"/dashboard"_s; };
        return std::make_unique<OnboardingPage>(OnboardingPage::Environment{
            std::make_unique<LegacyOnboardingController>(std::move(inputs))});
    }

    std::unique_ptr<OnboardingSummaryPage> makeSummaryPage()
    {
        LegacyOnboardingSummaryController::Inputs inputs;
        inputs.repository = std::make_shared<OnboardingRepository>(DioClient::instance());
        inputs.scheduler = &m_scheduler;
        inputs.homeRoute = []() -> QCoro::Task<QString> { co_return u"/dashboard"_s; };
        OnboardingSummaryPage::Environment environment;
        environment.controller =
            std::make_unique<LegacyOnboardingSummaryController>(std::move(inputs));
        return std::make_unique<OnboardingSummaryPage>(std::move(environment));
    }

    static bool stage(Gallery::Backdrop& root, QWidget* page, bool dark, QSize size)
    {
        Gallery::applyLook(&root, dark, 1.0);
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        root.resize(size);
        root.show();
        return true;
    }

    static bool shoot(Gallery::Backdrop& root, const QString& name, QSize size)
    {
        QTest::qWait(50);
        finishAnimations(&root);
        return !Gallery::save(&root, name, size).isEmpty();
    }

    LegacyPagesScheduler m_scheduler;
};

KELD_TEST(TestLegacyOnboardingPages);
#include "tst_legacy_onboarding_pages.moc"
