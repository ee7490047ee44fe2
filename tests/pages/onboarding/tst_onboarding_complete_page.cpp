#include "support/loopback_service_host.h"
#include "support/test_registry.h"

#include "pages/onboarding/onboarding_complete_page.h"
#include "services/net/dio_client.h"
#include "services/net/onboarding_http_override.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"

#include <QTest>

#include <memory>

namespace {

QStringList completionTexts(QWidget* page, const QString& name)
{
    QStringList texts;
    for (auto* label : page->findChildren<StyledTextLabel*>(name)) {
        texts.append(label->text());
    }
    return texts;
}

} // namespace

class TestOnboardingCompletePage final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void withoutCompletionShowsGenericZeros()
    {
        OnboardingCompletePage page({});
        QVERIFY(completionTexts(&page, QStringLiteral("completion-subline"))
                    .first()
                    .startsWith(QStringLiteral("Here's what we'll be doing for you.")));
        QCOMPARE(completionTexts(&page, QStringLiteral("completion-tile-value")),
                 (QStringList{"0", "0", "0", "0"}));
        QCOMPARE(completionTexts(&page, QStringLiteral("completion-tile-label")).first(),
                 QStringLiteral("Calls we'll make on your behalf"));
    }

    void modulesRowAndBriefing()
    {
        OnboardingCompletePage::Params params;
        WalkerCompletion completion;
        completion.modulesActivated = {QStringLiteral("Growth"), QStringLiteral("Vigilance")};
        completion.mandatesCount = 4;
        completion.firstBriefingAt =
            QDateTime(QDate(2026, 12, 18), QTime(12, 30)).toUTC().toString(Qt::ISODate);
        params.completion = completion;
        params.now = QDateTime(QDate(2026, 12, 17), QTime(9, 0));
        OnboardingCompletePage page(std::move(params));
        QCOMPARE(completionTexts(&page, QStringLiteral("completion-tile-value")),
                 (QStringList{"2", "4", "0", "0", "0"}));
        QCOMPARE(completionTexts(&page, QStringLiteral("completion-subline")).first(),
                 QStringLiteral("Your first morning report is set for tomorrow at 12:30 PM."));
        QCOMPARE(completionTexts(&page, QStringLiteral("completion-heading")).first(),
                 QStringLiteral("You're set up. The engine is at work for you."));
    }

    void openDashboardEmptiesTheClientSlot_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("home");
        QTest::newRow("expanded") << 1000 << "/dashboard";
        QTest::newRow("narrow") << 600 << "/unified-home";
    }

    void openDashboardEmptiesTheClientSlot()
    {
        QFETCH(int, width);
        QFETCH(QString, home);
        LoopbackServiceHost host;
        OnboardingHttpOverride::set(&DioClient::instance());
        QStringList routes;
        OnboardingCompletePage::Params params;
        params.go = [&routes](const QString& route) { routes.append(route); };
        OnboardingCompletePage page(std::move(params));
        page.resize(width, 700);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTest::mouseClick(page.openDashboardButton(), Qt::LeftButton);
        QVERIFY(!OnboardingHttpOverride::isActive());
        QCOMPARE(routes, QStringList{home});
        OnboardingHttpOverride::clear();
    }
};

KELD_TEST(TestOnboardingCompletePage);
#include "tst_onboarding_complete_page.moc"
