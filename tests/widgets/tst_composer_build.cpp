#include "support/test_metatypes.h"
#include "support/test_registry.h"

#include "models/bound_artifact.h"
#include "state/artifact_panel/artifact_panel_controller.h"
#include "state/composer_capabilities.h"
#include "theme/ui/elegant/segmented_control.h"
#include "theme/ui/styled_text_label.h"
#include "utils/text_controller.h"
#include "theme/ui/top_bar_icon_button.h"
#include "widgets/bound_artifact_chip_strip.h"
#include "widgets/chat/chat_send_button.h"
#include "widgets/chat/composer_text_edit.h"
#include "widgets/chat/desktop_input_bar.h"
#include "widgets/chat/home_style_input_bar.h"
#include "widgets/composer/ai_status_row.h"
#include "widgets/composer/composer.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

std::shared_ptr<const ComposerCapabilities> bound(bool pending = false)
{
    return ComposerCapabilities::make(
        {.literalBinding = LiteralSendBinding{QStringLiteral("Messenger"), QStringLiteral("Sam")},
         .paPending = pending});
}

// A composer as the only widget of a window `width` wide, shown.
struct Harness {
    TextController text;
    std::unique_ptr<Composer> composer;

    Harness(ComposerInputs in, int width)
    {
        in.textController = &text;
        composer = std::make_unique<Composer>(std::move(in));
        composer->resize(width, 240);
        composer->show();
    }
};

} // namespace

class TestComposerBuild final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Which bar, where the toggle stands and whether a second disclaimer line shows.
    void placement_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<ComposerMode>("mode");
        QTest::addColumn<bool>("isBound");
        QTest::addColumn<bool>("askInside");
        QTest::addColumn<QString>("bar");
        QTest::addColumn<QString>("toggle");
        QTest::addColumn<bool>("lineBelow");
        using M = ComposerMode;
        QTest::newRow("wide, unbound")
            << 1000 << M::youPlusAiRefine << false << false << "DesktopInputBar"
            << "none" << true;
        QTest::newRow("wide, bound") << 1000 << M::you << true << false << "DesktopInputBar"
                                     << "below" << true;
        QTest::newRow("narrow, unbound: disclaimer only inside the bar")
            << 500 << M::youPlusAiRefine << false << false << "HomeStyleInputBar"
            << "none" << false;
        QTest::newRow("narrow, bound, toggle asked inside")
            << 500 << M::you << true << true << "HomeStyleInputBar"
            << "inside" << false;
        QTest::newRow("narrow regen: status row, toggle below though asked inside")
            << 500 << M::aiRegen << true << true << "AiStatusRow"
            << "below" << true;
        QTest::newRow("wide regen: status row")
            << 1000 << M::aiRegen << true << false << "AiStatusRow"
            << "below" << true;
    }
    void placement()
    {
        QFETCH(int, width);
        QFETCH(ComposerMode, mode);
        QFETCH(bool, isBound);
        QFETCH(bool, askInside);
        QFETCH(QString, bar);
        QFETCH(QString, toggle);
        QFETCH(bool, lineBelow);
        ComposerInputs in;
        in.mode = mode;
        in.capabilities = isBound ? bound() : nullptr;
        in.toggleInsideCompactBar = askInside;
        in.showDisclaimer = true;
        in.defaultHint = QStringLiteral("Ask");
        Harness h(in, width);
        Composer& c = *h.composer;
        QCOMPARE(c.isExpandedLayout(), width >= 840);
        if (bar == QLatin1String("AiStatusRow")) {
            QVERIFY(c.statusRow());
            QVERIFY(!c.inputBar());
        } else {
            QVERIFY(!c.statusRow());
            QVERIFY(c.inputBar());
            QCOMPARE(c.inputBar()->objectName(), bar);
            QCOMPARE(c.inputBar()->hint(), c.hint());
        }
        auto* home = qobject_cast<HomeStyleInputBar*>(c.inputBar());
        if (toggle == QLatin1String("none")) {
            QVERIFY(!c.modeToggle());
        } else {
            QVERIFY(c.modeToggle());
            QCOMPARE(home && home->modeToggle() == c.modeToggle(),
                     toggle == QLatin1String("inside"));
            QCOMPARE(c.modeToggle()->selectedIndex(), int(mode));
        }
        QCOMPARE(c.disclaimerLabel() != nullptr, lineBelow);
        if (home) {
            QVERIFY(home->disclaimerLabel());
            QCOMPARE(home->disclaimerLabel()->text(), c.disclaimer());
        }
        if (c.disclaimerLabel()) {
            QCOMPARE(c.disclaimerLabel()->text(), c.disclaimer());
        }
    }

    void disclaimerOffMeansNoLine()
    {
        ComposerInputs in;
        in.showDisclaimer = false;
        Harness h(in, 1000);
        QVERIFY(!h.composer->disclaimerLabel());
        Harness narrow(in, 500);
        auto* home = qobject_cast<HomeStyleInputBar*>(narrow.composer->inputBar());
        QVERIFY(home);
        QVERIFY(!home->disclaimerLabel());
    }

    void crossingTheBreakpointRebuilds()
    {
        ComposerInputs in;
        Harness h(in, 1000);
        QVERIFY(qobject_cast<DesktopInputBar*>(h.composer->inputBar()));
        h.text.setText(QStringLiteral("kept"));
        h.composer->resize(600, 240);
        QTRY_VERIFY(qobject_cast<HomeStyleInputBar*>(h.composer->inputBar()));
        QCOMPARE(h.composer->inputBar()->field()->toPlainText(), QStringLiteral("kept"));
    }

    void statusRowShowsStateAndTarget_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("ring");
        QTest::newRow("idle") << int(AiStatusRowState::idle) << false;
        QTest::newRow("drafting") << int(AiStatusRowState::drafting) << true;
        QTest::newRow("drafted") << int(AiStatusRowState::drafted) << false;
    }
    void statusRowShowsStateAndTarget()
    {
        QFETCH(int, state);
        QFETCH(bool, ring);
        AiStatusRow row(AiStatusRowState(state), QStringLiteral("Sam"),
                        QStringLiteral("Messenger"));
        QCOMPARE(row.ring() != nullptr, ring);
        QCOMPARE(row.targetText(), QStringLiteral("Sam · Messenger"));
        QVERIFY(!row.statusText().isEmpty());
    }

    void chipsStayAboveTheStatusRow()
    {
        ArtifactPanelController panel;
        panel.bindToConversation(QStringLiteral("c1"),
                                 BoundArtifact({.artifactId = QStringLiteral("a1"),
                                                .kind = QStringLiteral("csv"),
                                                .fileName = QStringLiteral("leads.csv")}));
        ComposerInputs in;
        in.mode = ComposerMode::aiRegen;
        in.capabilities = bound();
        in.conversationId = QStringLiteral("c1");
        in.artifactPanel = &panel;
        Harness h(in, 1000);
        QVERIFY(h.composer->chipStrip());
        QVERIFY(h.composer->statusRow());
        QVERIFY(h.composer->chipStrip()->y() <
                h.composer->statusRow()->mapTo(h.composer.get(), QPoint()).y());
    }

    void pickingAModeOnlyReportsIt()
    {
        QList<ComposerMode> picked;
        ComposerInputs in;
        in.mode = ComposerMode::you;
        in.capabilities = bound();
        in.onModeChange = [&picked](ComposerMode m) { picked.append(m); };
        Harness h(in, 1000);
        ElegantSegmentedControl* toggle = h.composer->modeToggle();
        QVERIFY(toggle);
        QCOMPARE(toggle->options().size(), 3);
        QCOMPARE(toggle->options().at(1).label, QStringLiteral("You + AI"));
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->segmentRect(2).center().toPoint());
        QCOMPARE(picked, QList<ComposerMode>{ComposerMode::aiRegen});
        // The composer never switches itself.
        QCOMPARE(h.composer->modeToggle()->selectedIndex(), 0);

        ComposerInputs silent = in;
        silent.onModeChange = {};
        Harness quiet(silent, 1000);
        QTest::mouseClick(quiet.composer->modeToggle(), Qt::LeftButton, {},
                          quiet.composer->modeToggle()->segmentRect(1).center().toPoint());
        QVERIFY(quiet.composer->modeToggle());
    }

    // Enter sends trimmed-nonblank text only, never while loading; streaming turns the button
    // into Stop.
    void sending_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("loading");
        QTest::addColumn<bool>("sent");
        QTest::newRow("text") << "Draft the memo" << false << true;
        QTest::newRow("blank") << "   \n " << false << false;
        QTest::newRow("loading refuses") << "Draft the memo" << true << false;
    }
    void sending()
    {
        QFETCH(QString, text);
        QFETCH(bool, loading);
        QFETCH(bool, sent);
        QStringList sends;
        ComposerInputs in;
        in.loading = loading;
        in.onSend = [&sends](const QString& t, const QList<Attachment>&) { sends.append(t); };
        Harness h(in, 1000);
        h.text.setText(text);
        ComposerTextEdit* field = h.composer->inputBar()->field();
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(sends.size(), sent ? 1 : 0);
        QCOMPARE(h.composer->inputBar()->canSend(), false);
        // A sent text leaves the field; a refused one stays.
        QCOMPARE(h.text.text(), sent ? QString() : text);
    }

    void streamingButtonStops()
    {
        int stops = 0;
        ComposerInputs in;
        in.streaming = true;
        in.onStop = [&stops] { ++stops; };
        Harness h(in, 1000);
        ChatSendButton* button = h.composer->inputBar()->actionButton();
        QCOMPARE(button->look(), ChatSendButton::Look::stop);
        QCOMPARE(button->accessibleName(), QStringLiteral("Stop"));
        button->click();
        QCOMPARE(stops, 1);
    }

    void attachButtonNamesItsChoice()
    {
        ChatInputBar::setFilePicker(
            [](QWidget*, const ChatInputBar::FilePickRequest&) { return QStringList{}; });
        ComposerInputs in;
        Harness plain(in, 1000);
        QCOMPARE(plain.composer->inputBar()->attachButton()->accessibleName(),
                 QStringLiteral("Upload a new file"));
        QSignalSpy picker(plain.composer->inputBar(), &ChatInputBar::filePickerRequested);
        plain.composer->inputBar()->attachButton()->click();
        QCOMPARE(picker.count(), 1);
        ChatInputBar::setFilePicker({});

        in.onPickFromLibrary = [] {};
        Harness library(in, 1000);
        QCOMPARE(library.composer->inputBar()->attachButton()->accessibleName(),
                 QStringLiteral("Attach a document"));
        in.showAttachButton = false;
        Harness none(in, 1000);
        QVERIFY(!none.composer->inputBar()->attachButton());
    }

    void ownStagingOnlyWithoutTheHosts()
    {
        ComposerInputs in;
        Harness h(in, 1000);
        QVERIFY(h.composer->inputBar()->ownsStaging());
        QVERIFY(h.composer->inputBar()->staging());
    }
};

KELD_TEST(TestComposerBuild);
#include "tst_composer_build.moc"
