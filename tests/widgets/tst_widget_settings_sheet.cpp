#include "support/test_registry.h"

#include "overlay_test_window.h"

#include "services/tst_dio_client_support.h"

#include "theme/ui/elegant/elegant_route.h"
#include "theme/ui/ink_tap_surface.h"
#include "theme/ui/primary_button.h"
#include "theme/ui/text_action_button.h"
#include "widgets/widget_settings_sheet.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <memory>

namespace {

const QString kSheetPath = QStringLiteral("/dashboard/widget-instance/w-7");

WidgetSettingsSheet::Params params(bool withSubject = true)
{
    WidgetSettingsSheet::Params p{.widgetInstanceId = QStringLiteral("w-7"),
                                  .synthesisFocus = QStringLiteral("peak hour"),
                                  .actionPolicy = QStringLiteral("ping me")};
    if (withSubject) {
        p.subject = WidgetSettingsSheet::Subject{QStringLiteral("s-1"), QStringLiteral("Shed 4")};
    }
    return p;
}

void widgetSettingsSheetTap(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                      QPoint(widget->width() / 2, widget->height() / 2));
}

WidgetSettingsSheet* sheetIn(const OverlayTestWindow& w)
{
    return w.window->findChild<WidgetSettingsSheet*>();
}

// Edits the sheet as a row of the tables asks.
void edit(WidgetSettingsSheet* sheet, const QString& focus, const QString& policy,
          bool clearSubject)
{
    if (!focus.isNull()) {
        sheet->focusEditor()->setPlainText(focus);
    }
    if (!policy.isNull()) {
        sheet->policyEditor()->setPlainText(policy);
    }
    if (clearSubject) {
        widgetSettingsSheetTap(sheet->clearSubjectButton());
    }
}

} // namespace

class TestWidgetSettingsSheet final : public QObject {
    Q_OBJECT

private:
    DioTestSupport::Fixture m_fixture;

    QList<FakeService::RecordedRequest> patches()
    {
        return m_fixture.fake().requestsTo("PATCH", kSheetPath);
    }

private Q_SLOTS:
    void init()
    {
        m_fixture.setUp();
        QVERIFY(m_fixture.ok());
        m_fixture.storeTokens(QStringLiteral("tok-access"), QStringLiteral("tok-refresh"),
                              3600'000);
    }
    void cleanup() { m_fixture.tearDown(); }

    void sends_data()
    {
        QTest::addColumn<QString>("focus"); // null: untouched
        QTest::addColumn<QString>("policy");
        QTest::addColumn<bool>("clearSubject");
        QTest::addColumn<QString>("body"); // empty: nothing is sent
        QTest::newRow("no edits closes without a request") << QString() << QString() << false << "";
        QTest::newRow("blanks around the stored focus send nothing")
            << "  peak hour  " << QString() << false << "";
        QTest::newRow("emptied policy") << QString() << "" << false << R"({"actionPolicy":null})";
        QTest::newRow("cleared subject")
            << QString() << QString() << true << R"({"subjectId":null})";
        QTest::newRow("three keys in order")
            << "mortality"
            << "call me" << true
            << R"({"synthesisFocus":"mortality","actionPolicy":"call me","subjectId":null})";
    }
    void sends()
    {
        QFETCH(QString, focus);
        QFETCH(QString, policy);
        QFETCH(bool, clearSubject);
        QFETCH(QString, body);
        m_fixture.fake().on("PATCH", kSheetPath, FakeService::Reply::json({{"ok", true}}));
        OverlayTestWindow w;
        auto shown = WidgetSettingsSheet::showOnDesktop(w.host, params());
        QTRY_VERIFY_WITH_TIMEOUT(sheetIn(w) && sheetIn(w)->isVisible(), 2000);
        QPointer<ElegantRoute> route = ElegantRoute::of(sheetIn(w));
        edit(sheetIn(w), focus, policy, clearSubject);
        widgetSettingsSheetTap(sheetIn(w)->saveButton());
        TestAwait::awaitTask(std::move(shown), std::chrono::milliseconds(3000));
        QVERIFY(!route || route->isFinished());
        if (body.isEmpty()) {
            QVERIFY(patches().isEmpty());
            QVERIFY(m_fixture.toastBriefs().isEmpty());
            return;
        }
        QCOMPARE(patches().size(), 1);
        QCOMPARE(QString::fromUtf8(patches().first().body), body);
        QTRY_COMPARE_WITH_TIMEOUT(m_fixture.toastBriefs(), QStringList{"success: Saved."}, 2000);
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("400 with a message") << 400 << R"({"message":"Focus is too vague"})"
                                            << "Focus is too vague";
        QTest::newRow("400 with only an error") << 400 << R"({"error":"Nope"})"
                                                << "Nope";
        QTest::newRow("204 is unexpected") << 204 << ""
                                           << "Unexpected response (204)";
        QTest::newRow("201 with a message") << 201 << R"({"message":"Queued"})"
                                            << "Queued";
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QString, reply);
        QFETCH(QString, error);
        m_fixture.fake().on("PATCH", kSheetPath,
                            reply.isEmpty()
                                ? FakeService::Reply::empty(status)
                                : FakeService::Reply::json(
                                      nlohmann::ordered_json::parse(reply.toStdString()), status));
        OverlayTestWindow w;
        auto shown = WidgetSettingsSheet::showOnDesktop(w.host, params());
        QTRY_VERIFY_WITH_TIMEOUT(sheetIn(w) && sheetIn(w)->isVisible(), 2000);
        WidgetSettingsSheet* sheet = sheetIn(w);
        edit(sheet, QStringLiteral("mortality"), QString(), false);
        widgetSettingsSheetTap(sheet->saveButton());
        QVERIFY(sheet->isSaving());
        QVERIFY(!sheet->focusEditor()->isEnabled());
        QVERIFY(!sheet->cancelButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->isSaving(), 3000);
        QCOMPARE(sheet->errorText(), std::optional<QString>(error));
        QVERIFY(sheet->focusEditor()->isEnabled());
        QCOMPARE(sheet->focusEditor()->toPlainText(), QStringLiteral("mortality"));
        QVERIFY(sheet->saveButton()->isEnabled());
        QVERIFY(!m_fixture.toastBriefs().contains(QStringLiteral("success: Saved.")));
        // A second attempt clears the error while it runs.
        widgetSettingsSheetTap(sheet->saveButton());
        QVERIFY(!sheet->errorText());
        QTRY_VERIFY_WITH_TIMEOUT(!sheet->isSaving(), 3000);
        QCOMPARE(patches().size(), 2);
        widgetSettingsSheetTap(sheet->cancelButton());
        TestAwait::awaitTask(std::move(shown), std::chrono::milliseconds(3000));
    }

    void closedWhileSaving_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("success still says so") << 200 << QStringList{"success: Saved."};
        QTest::newRow("failure becomes a toast")
            << 400 << QStringList{"error: Widget settings not saved"};
    }
    void closedWhileSaving()
    {
        QFETCH(int, status);
        QFETCH(QStringList, toasts);
        m_fixture.fake().on("PATCH", kSheetPath,
                            FakeService::Reply::json({{"message", "Bad focus"}}, status)
                                .withDelay(std::chrono::milliseconds(300)));
        OverlayTestWindow w;
        auto shown = WidgetSettingsSheet::showOnDesktop(w.host, params());
        QTRY_VERIFY_WITH_TIMEOUT(sheetIn(w) && sheetIn(w)->isVisible(), 2000);
        edit(sheetIn(w), QStringLiteral("mortality"), QString(), false);
        widgetSettingsSheetTap(sheetIn(w)->saveButton());
        QPointer<ElegantRoute> route = ElegantRoute::of(sheetIn(w));
        QVERIFY(route);
        route->requestDismiss(); // the barrier
        TestAwait::awaitTask(std::move(shown), std::chrono::milliseconds(3000));
        QTRY_COMPARE_WITH_TIMEOUT(patches().size(), 1, 3000);
        // The client's own failure toast comes first for a refused request.
        QTRY_VERIFY_WITH_TIMEOUT(m_fixture.toastBriefs().endsWith(toasts.last()), 3000);
        if (status == 200) {
            QCOMPARE(m_fixture.toastBriefs(), toasts);
        } else {
            QCOMPARE(m_fixture.m_toasts.last().message, QStringLiteral("Bad focus"));
        }
    }

    void subjectAndLimits()
    {
        WidgetSettingsSheet withSubject(params(true));
        QCOMPARE(withSubject.subjectText(), QStringLiteral("Shed 4"));
        QVERIFY(withSubject.clearSubjectButton());
        QCOMPARE(withSubject.clearSubjectButton()->toolTip(), QStringLiteral("Stop watching this"));
        withSubject.clearSubject();
        QCOMPARE(withSubject.subjectText(), QString());
        QVERIFY(!withSubject.clearSubjectButton());

        WidgetSettingsSheet without(params(false));
        QVERIFY(!without.clearSubjectButton());
        without.focusEditor()->setPlainText(QString(520, QLatin1Char('x')));
        QCOMPARE(without.focusEditor()->toPlainText().size(), WidgetSettingsSheet::kMaxLength);
        QCOMPARE(without.counterText(without.focusEditor()), QStringLiteral("500/500"));
        QVERIFY(patches().isEmpty());
    }
};

KELD_TEST(TestWidgetSettingsSheet);
#include "tst_widget_settings_sheet.moc"
