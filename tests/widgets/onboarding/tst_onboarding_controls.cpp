#include "support/test_registry.h"

#include "theme/ui/elegant/elegant_text_field.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/styled_text_label.h"
#include "utils/text_controller.h"
#include "widgets/onboarding/onboarding_input_field.h"
#include "widgets/onboarding/onboarding_progress_strip.h"

#include <QTest>

class TestOnboardingControls final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void inputFieldSubmitsTrimmedText()
    {
        QStringList submitted;
        OnboardingInputField::Params params;
        params.label = QStringLiteral("Tell me more");
        params.initialText = QStringLiteral("   ");
        params.onSubmit = [&submitted](const QString& text) { submitted.append(text); };
        OnboardingInputField field(std::move(params));
        field.show();
        QVERIFY(!field.submitButton()->isEnabled());
        field.text()->setText(QStringLiteral("  word  "));
        QVERIFY(field.submitButton()->isEnabled());
        QTest::mouseClick(field.submitButton(), Qt::LeftButton);
        QCOMPARE(submitted, QStringList{"word"});
        field.setBusy(true);
        QVERIFY(field.submitButton()->isHidden());
        QVERIFY(!field.field()->isEnabled());
        QTest::mouseClick(field.submitButton(), Qt::LeftButton);
        QCOMPARE(submitted.size(), 1);
    }

    void progressStripCounts_data()
    {
        QTest::addColumn<qint64>("completed");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<double>("fraction");
        QTest::newRow("a quarter") << qint64(3) << qint64(12) << true << 0.25;
        QTest::newRow("more than the total is full") << qint64(14) << qint64(12) << true << 1.0;
        QTest::newRow("total 0 takes no space") << qint64(0) << qint64(0) << false << 0.0;
    }

    void progressStripCounts()
    {
        QFETCH(qint64, completed);
        QFETCH(qint64, total);
        QFETCH(bool, shown);
        QFETCH(double, fraction);
        OnboardingProgressStrip strip({WalkerProgress{completed, total}, QStringLiteral("  ")});
        QCOMPARE(!strip.isHidden(), shown);
        QCOMPARE(strip.fraction(), fraction);
        if (shown) {
            auto* count =
                strip.findChild<StyledTextLabel*>(QStringLiteral("onboarding-progress-count"));
            QCOMPARE(count->text(),
                     QString::number(completed) + QStringLiteral(" of ") + QString::number(total));
        }
        strip.setProgress(WalkerProgress{1, 2});
        QVERIFY(!strip.isHidden());
        QCOMPARE(strip.fraction(), 0.5);
    }
};

KELD_TEST(TestOnboardingControls);
#include "tst_onboarding_controls.moc"
