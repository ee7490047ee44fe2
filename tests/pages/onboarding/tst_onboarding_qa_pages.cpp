#include "walker_test_support.h"

#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "pages/onboarding/onboarding_qa_test_page.h"
#include "pages/onboarding/onboarding_vertical_qa_page.h"
#include "state/onboarding/onboarding_qa_controller.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/shell/page_back_button.h"
#include "theme/ui/styled_text_label.h"
#include "widgets/onboarding/onboarding_qa_card.h"

#include <QTest>

#include <optional>

namespace QAPagesTest {

const QString kNext = QStringLiteral("/onboarding/qa/next");

} // namespace QAPagesTest

class TestOnboardingQAPages final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void interviewPageLeavesByItsRoutes_data()
    {
        QTest::addColumn<std::optional<QString>>("returnTo");
        QTest::addColumn<QString>("back");
        QTest::addColumn<QString>("done");
        QTest::newRow("fixed interview") << std::optional<QString>() << "/onboarding/vertical/ready"
                                         << "/dashboard";
        QTest::newRow("from the research step")
            << std::optional<QString>(QStringLiteral("/onboarding/research"))
            << "/onboarding/research"
            << "/onboarding/research";
    }

    void interviewPageLeavesByItsRoutes()
    {
        using namespace QAPagesTest;
        QFETCH(std::optional<QString>, returnTo);
        QFETCH(QString, back);
        QFETCH(QString, done);
        LoopbackServiceHost host;
        host.fake.on("GET", "/onboarding/state",
                     walkerJson("{'progress':{'completed':2,'total':6}}"));
        host.fake.on(
            "GET", kNext,
            QList<FakeService::Reply>{walkerJson("{'question':'Q','answerType':'single-select',"
                                                 "'options':['a']}"),
                                      walkerJson("{'done':true}")});
        host.fake.on("POST", "/onboarding/qa/answer", walkerJson("{}"));
        QStringList routes;
        OnboardingVerticalQAPage::Params params;
        params.stepId = QStringLiteral("research");
        params.substepId = QStringLiteral("piece-7");
        params.returnTo = returnTo;
        params.go = [&routes](const QString& route) { routes.append(route); };
        OnboardingVerticalQAPage page(std::move(params));
        page.resize(900, 800);
        page.show();
        QTRY_COMPARE(page.card()->viewName(), QStringLiteral("question"));
        QCOMPARE(host.fake.requestsTo("GET", kNext)
                     .first()
                     .query.queryItemValue(QStringLiteral("substepId")),
                 QStringLiteral("piece-7"));
        QVERIFY(!page.isDone());
        QVERIFY(!page.continueButton()->isVisibleTo(&page));

        auto* backButton = page.shell()->findChild<PageBackButton*>();
        QVERIFY(backButton && backButton->isVisibleTo(&page));
        backButton->goBack();
        QCOMPARE(routes, QStringList{back});

        page.card()->controller()->tapOption(QStringLiteral("a"));
        page.card()->controller()->continueWithChips();
        QTRY_VERIFY(page.isDone());
        QVERIFY(page.continueButton()->isVisibleTo(&page));
        page.continueButton()->click();
        QCOMPARE(routes, (QStringList{back, done}));
    }

    void previewNamesItsIds()
    {
        using namespace QAPagesTest;
        LoopbackServiceHost host;
        host.fake.on("GET", kNext, walkerJson("{'question':'Q'}"));
        OnboardingQATestPage::Params params;
        params.stepId = QStringLiteral("goals");
        params.substepId = QStringLiteral("intro \"x\"");
        OnboardingQATestPage page(std::move(params));
        page.show();
        auto* ids = page.findChild<StyledTextLabel*>(QStringLiteral("qa-test-ids"));
        QVERIFY(ids);
        QCOMPARE(ids->text(),
                 QStringLiteral("Testing stepId=\"goals\" / substepId=\"intro \"x\"\""));
        QTRY_COMPARE(page.card()->viewName(), QStringLiteral("question"));
        const auto request = host.fake.requestsTo("GET", kNext).first();
        QCOMPARE(request.query.queryItemValue(QStringLiteral("substepId"), QUrl::FullyDecoded),
                 QStringLiteral("intro \"x\""));
    }
};

KELD_TEST(TestOnboardingQAPages);
#include "tst_onboarding_qa_pages.moc"
