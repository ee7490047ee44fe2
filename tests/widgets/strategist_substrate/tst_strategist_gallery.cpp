#include "support/test_registry.h"

#include "support/gallery_support.h"

#include "theme/app_fonts.h"

#include "state/strategist/strategist_adapters.h"
#include "theme/ui/elegant/elegant_accordion.h"
#include "widgets/chat/expandable_reveal.h"
#include "widgets/strategist_substrate/primitives/question_card.h"
#include "widgets/strategist_substrate/primitives/strategy_ratification_card.h"
#include "widgets/strategist_substrate/strategist_renderer.h"

#include <QFileInfo>
#include <QTest>
#include <QVBoxLayout>

namespace {

StrategyRatificationDisplay strategistGalleryPlan()
{
    StrategyRatificationDisplay display = onboardingProposalToRatification(
        120,
        {{QStringLiteral("Shares the weekend audience with Spring push."), QStringLiteral("st-1")}},
        QStringLiteral("Weekend regulars"),
        QStringLiteral("I'll keep an eye on local food chatter and nudge people towards the "
                       "weekend special."),
        [] {}, [] {}, QStringLiteral("Overlaps the newsletter plan on Fridays."),
        QStringList{"Reply to brunch posts that mention the street within the hour.",
                    "Send a Friday teaser with the weekend special."},
        QStringList{"sourdough", "weekend brunch", "pastry box"});
    display.accountGroups.append({QStringLiteral("ACCOUNTS"),
                                  {{QStringLiteral("linkedin"), QStringLiteral("Crumb & Co")},
                                   {QStringLiteral("instagram"), QStringLiteral("@crumbco")},
                                   {QStringLiteral("news"), QStringLiteral("Local food press")},
                                   {QStringLiteral("trend"), QStringLiteral("Brunch searches")}}});
    return display;
}

QuestionCardDisplay question()
{
    QuestionCardDisplay display;
    display.question = QStringLiteral("Is \u201cFill the Saturday tables\u201d a growth goal?");
    display.options = {"Growth", "Retention", "Brand", "Operations", "Community"};
    display.defaultIndex = 0;
    display.reasoning = QStringLiteral(
        "You talked about new customers finding you, more than about keeping the ones you have.");
    display.reasoningSource = QStringLiteral("your onboarding answers");
    display.eyebrow = QStringLiteral("QUESTION 2 OF 5");
    display.contextLine = QStringLiteral("I sorted your goal under Growth.");
    display.onSubmit = [](int, const QString&) {};
    display.onUseDefault = [](int) {};
    return display;
}

} // namespace

class TestStrategistGallery final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppFonts::ensureLoaded(); }
    void ratification_data() { Gallery::addLookRows(); }
    void ratification()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        for (const int width : {1000, 560}) {
            Gallery::Backdrop root;
            Gallery::applyLook(&root, dark, zoom);
            auto* layout = new QVBoxLayout(&root);
            layout->setContentsMargins(24, 24, 24, 24);
            auto* renderer = new StrategistRenderer(strategistGalleryPlan());
            layout->addWidget(renderer);
            layout->addStretch(1);
            root.resize(QSize(width, 980) * zoom);
            root.show();
            QTRY_COMPARE(renderer->ratification()->usesExpandedLayout(), width >= 840);
            // The rebuilt sections settle their heights through posted layout requests.
            QTRY_VERIFY(!renderer->ratification()->sections().isEmpty() &&
                        !renderer->ratification()->sections().first()->isAnimating());
            for (int pass = 0; pass < 3; ++pass) {
                QCoreApplication::processEvents();
            }
            const QString path = Gallery::save(
                &root,
                QStringLiteral("strategist_ratification_%1_%2")
                    .arg(width >= 840 ? QStringLiteral("wide") : QStringLiteral("narrow"),
                         Gallery::tag(dark, zoom)),
                QSize(width, 980) * zoom);
            QVERIFY(QFileInfo::exists(path));
        }
    }

    void questionCard_data() { Gallery::addLookRows(); }
    void questionCard()
    {
        QFETCH(bool, dark);
        QFETCH(double, zoom);
        Gallery::Backdrop root;
        Gallery::applyLook(&root, dark, zoom);
        auto* layout = new QVBoxLayout(&root);
        layout->setContentsMargins(24, 24, 24, 24);
        auto* renderer = new StrategistRenderer(question());
        layout->addWidget(renderer);
        layout->addStretch(1);
        QuestionCardPrimitive* card = renderer->question();
        card->choose(2);
        root.resize(QSize(720, 620) * zoom);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        // The card may lay itself out again for the window's width first.
        QCoreApplication::processEvents();
        card->toggleReasoning();
        QTRY_VERIFY(card->findChild<ExpandableReveal*>() &&
                    !card->findChild<ExpandableReveal*>()->isAnimating());
        const QString path = Gallery::save(
            &root, QStringLiteral("strategist_question_%1").arg(Gallery::tag(dark, zoom)),
            QSize(720, 620) * zoom);
        QVERIFY(QFileInfo::exists(path));
    }
};

KELD_TEST(TestStrategistGallery);
#include "tst_strategist_gallery.moc"
