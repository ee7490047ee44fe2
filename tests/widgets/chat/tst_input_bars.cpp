#include "support/voice_test_host.h"
#include "support/await_task.h"
#include "support/overlay_window.h"
#include "support/test_registry.h"

#include "state/attachment_staging_controller.h"
#include "utils/text_controller.h"
#include "state/voice_dictation_controller.h"
#include "theme/ui/toast_log.h"
#include "theme/ui/top_bar_icon_button.h"
#include "widgets/chat/attachment_tile.h"
#include "widgets/chat/chat_send_button.h"
#include "widgets/chat/composer_text_edit.h"
#include "widgets/chat/desktop_input_bar.h"
#include "widgets/chat/home_style_input_bar.h"
#include "widgets/voice_dictation_waveform.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

Attachment staged(const QString& name, UploadStatus status)
{
    Attachment a = Attachment::fromLocalFile(name, Attachment::generateId(QStringLiteral("t")),
                                             QStringLiteral("/nonexistent/") + name,
                                             QStringLiteral("application/pdf"), 10);
    Attachment::Changes c;
    c.uploadStatus = status;
    if (status == UploadStatus::Success) {
        c.url = QStringLiteral("https://files.example/") + name;
        c.uploadProgress = 100;
    }
    if (status == UploadStatus::Error) {
        c.errorMessage = QStringLiteral("Upload failed");
    }
    return a.copyWith(c);
}

// Uploads succeed at once without a server.
QCoro::Task<Attachment> instantUpload(Attachment a, FileUploadService::Progress)
{
    Attachment::Changes c;
    c.uploadStatus = UploadStatus::Success;
    c.uploadProgress = 100;
    c.url = QStringLiteral("https://files.example/") + a.fileName();
    co_return a.copyWith(c);
}

// One bar of either kind in a shown window with an overlay (for toasts), over the test's text
// and staging controllers.
struct BarHarness {
    TextController text;
    AttachmentStagingController staging;
    QStringList sends;
    QList<QList<Attachment>> sentAttachments;
    ChatInputBar* bar = nullptr;
    std::unique_ptr<OverlayHost> window;

    BarHarness(bool home, ComposerInputs in = {}, bool ownStaging = false)
    {
        in.textController = &text;
        if (!ownStaging) {
            in.staging = &staging;
        }
        if (!in.onSend) {
            in.onSend = [this](const QString& t, const QList<Attachment>& a) {
                sends.append(t);
                sentAttachments.append(a);
            };
        }
        if (home) {
            bar = new HomeStyleInputBar(in, QStringLiteral("Ask anything"),
                                        QStringLiteral("Answers can be wrong."));
        } else {
            bar = new DesktopInputBar(in, QStringLiteral("Ask anything"));
        }
        window.reset(openOverlayWindow(bar, QSize(720, 360)));
        ToastLog::clear();
    }

    [[nodiscard]] QStringList toastTitles() const
    {
        QStringList out;
        for (const ToastRecord& r : ToastLog::entries()) {
            out.append(r.title);
        }
        return out;
    }
};

void setClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace

class TestInputBars final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { ChatInputBar::setUploadOperation(&instantUpload); }
    void cleanup()
    {
        ChatInputBar::setUploadOperation({});
        ChatInputBar::setFilePicker({});
        QGuiApplication::clipboard()->clear();
    }

    // Enter sends on the desktop bar and starts a line on the home-style one; Shift+Enter
    // always starts a line; an empty field sends nothing and gains no line.
    void keys_data()
    {
        QTest::addColumn<bool>("home");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QStringList>("sends");
        QTest::addColumn<QString>("after");
        QTest::newRow("desktop enter sends trimmed") << false << "  Draft it \n"
                                                     << 0 << QStringList{"Draft it"} << "";
        QTest::newRow("desktop enter on empty") << false << "" << 0 << QStringList{} << "";
        QTest::newRow("desktop shift+enter")
            << false << "Line" << int(Qt::ShiftModifier) << QStringList{} << "Line\n";
        QTest::newRow("home enter is a line") << true << "Line" << 0 << QStringList{} << "Line\n";
    }
    void keys()
    {
        QFETCH(bool, home);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QStringList, sends);
        QFETCH(QString, after);
        BarHarness h(home);
        QVERIFY(h.window);
        h.text.setText(text);
        h.bar->field()->setFocus();
        h.bar->field()->moveCursor(QTextCursor::End);
        QTest::keyClick(h.bar->field(), Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(h.sends, sends);
        QCOMPARE(h.text.text(), after);
    }

    // The composer never loses text: whatever blocks a send keeps the text and the staging.
    void blockedSendsKeepEverything_data()
    {
        QTest::addColumn<bool>("streaming");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("look");
        QTest::addColumn<QString>("tooltip");
        using L = ChatSendButton::Look;
        QTest::newRow("reply streaming")
            << true << false << int(UploadStatus::Success) << int(L::stop) << "Stop";
        QTest::newRow("host busy")
            << false << true << int(UploadStatus::Success) << int(L::spinner) << "";
        QTest::newRow("uploading") << false << false << int(UploadStatus::Uploading)
                                   << int(L::dimmedSpinner) << "Waiting for uploads to complete...";
        QTest::newRow("duplicate undecided")
            << false << false << int(UploadStatus::Duplicate) << int(L::dimmedSpinner)
            << "Waiting for uploads to complete...";
    }
    void blockedSendsKeepEverything()
    {
        QFETCH(bool, streaming);
        QFETCH(bool, busy);
        QFETCH(int, status);
        QFETCH(int, look);
        QFETCH(QString, tooltip);
        ComposerInputs in;
        in.streaming = streaming;
        in.loading = busy;
        in.onStop = [] {};
        BarHarness h(false, in);
        h.staging.add(staged(QStringLiteral("brief.pdf"), UploadStatus(status)));
        h.text.setText(QStringLiteral("Keep me"));
        h.bar->field()->setFocus();
        QTest::keyClick(h.bar->field(), Qt::Key_Return);
        QVERIFY(!h.bar->send());
        QVERIFY(h.sends.isEmpty());
        QCOMPARE(h.text.text(), QStringLiteral("Keep me"));
        QCOMPARE(h.staging.attachments().size(), 1);
        QCOMPARE(int(h.bar->actionButton()->look()), look);
        QCOMPARE(h.bar->actionButton()->toolTip(), tooltip);
    }

    void failedUploadWarnsAndKeeps()
    {
        BarHarness h(false);
        h.staging.add(staged(QStringLiteral("a.pdf"), UploadStatus::Success));
        h.staging.add(staged(QStringLiteral("b.pdf"), UploadStatus::Error));
        h.staging.add(staged(QStringLiteral("c.pdf"), UploadStatus::Success));
        h.text.setText(QStringLiteral("With files"));
        QVERIFY(!h.bar->send());
        QVERIFY(h.sends.isEmpty());
        QCOMPARE(h.text.text(), QStringLiteral("With files"));
        QCOMPARE(h.staging.attachments().size(), 3);
        QCOMPARE(ToastLog::entries().size(), 1);
        QCOMPARE(ToastLog::entries().first().title, QStringLiteral("1 file(s) failed to upload"));
        QCOMPARE(ToastLog::entries().first().message, QStringLiteral("Remove them and try again."));
    }

    // A send hands text and attachments over and empties the bar; a host that refuses puts
    // them back and they stay.
    void sendHandsOverAndRefusalRestores()
    {
        BarHarness ok(false);
        ok.staging.add(staged(QStringLiteral("a.pdf"), UploadStatus::Success));
        ok.text.setText(QStringLiteral("Go"));
        QVERIFY(ok.bar->send());
        QCOMPARE(ok.sends, QStringList{QStringLiteral("Go")});
        QCOMPARE(ok.sentAttachments.first().size(), 1);
        QVERIFY(ok.text.text().isEmpty());
        QVERIFY(ok.staging.attachments().isEmpty());

        ComposerInputs in;
        TextController* text = nullptr;
        AttachmentStagingController* staging = nullptr;
        in.onSend = [&](const QString& t, const QList<Attachment>& a) {
            text->setText(t);
            for (const Attachment& one : a) {
                staging->add(one);
            }
        };
        BarHarness refused(false, in);
        text = &refused.text;
        staging = &refused.staging;
        refused.staging.add(staged(QStringLiteral("a.pdf"), UploadStatus::Success));
        refused.text.setText(QStringLiteral("Go"));
        QVERIFY(refused.bar->send());
        QCOMPARE(refused.text.text(), QStringLiteral("Go"));
        QCOMPARE(refused.staging.attachments().size(), 1);
    }

    // Control+V: files on the clipboard are staged (an image alongside them is not), the text
    // is not pasted; plain text replaces the selection; a disabled bar ignores it.
    void pasteFilesOrText()
    {
        QTemporaryDir dir;
        const QString one = dir.filePath(QStringLiteral("notes.txt"));
        const QString two = dir.filePath(QStringLiteral("plan.csv"));
        for (const QString& path : {one, two}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("data");
        }
        BarHarness h(false);
        auto* mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(one), QUrl::fromLocalFile(two)});
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        mime->setImageData(image);
        mime->setText(QStringLiteral("should not paste"));
        QGuiApplication::clipboard()->setMimeData(mime);
        h.bar->field()->setFocus();
        QTest::keyClick(h.bar->field(), Qt::Key_V, Qt::ControlModifier);
        QTRY_COMPARE(h.staging.attachments().size(), 2);
        QCOMPARE(h.staging.attachments().at(0).fileName(), QStringLiteral("notes.txt"));
        QCOMPARE(h.staging.attachments().at(1).fileName(), QStringLiteral("plan.csv"));
        QVERIFY(h.text.text().isEmpty());

        BarHarness text(false);
        text.text.setText(QStringLiteral("Hello world"));
        setClipboardText(QStringLiteral("there"));
        QTextCursor cursor = text.bar->field()->textCursor();
        cursor.setPosition(6);
        cursor.setPosition(11, QTextCursor::KeepAnchor);
        text.bar->field()->setTextCursor(cursor);
        TestAwait::awaitTask(text.bar->paste());
        QCOMPARE(text.text.text(), QStringLiteral("Hello there"));
        QCOMPARE(text.bar->field()->textCursor().position(), 11);
        QVERIFY(text.staging.attachments().isEmpty());

        ComposerInputs off;
        off.enabled = false;
        BarHarness disabled(false, off);
        TestAwait::awaitTask(disabled.bar->paste());
        QVERIFY(disabled.text.text().isEmpty());
    }

    void pasteAtTheLimitWarnsThenPastesText()
    {
        BarHarness h(true);
        for (int i = 0; i < 10; ++i) {
            h.staging.add(staged(QStringLiteral("f%1.pdf").arg(i), UploadStatus::Success));
        }
        setClipboardText(QStringLiteral("typed"));
        TestAwait::awaitTask(h.bar->paste());
        QCOMPARE(h.toastTitles(), QStringList{QStringLiteral("Maximum 10 files allowed")});
        QCOMPARE(h.text.text(), QStringLiteral("typed"));
        QCOMPARE(h.staging.attachments().size(), 10);
    }

    // "Paste image" with only text says so and pastes nothing; with an image it stages a PNG.
    void pasteImageEntry()
    {
        BarHarness h(true);
        auto* home = static_cast<HomeStyleInputBar*>(h.bar);
        setClipboardText(QStringLiteral("just text"));
        std::unique_ptr<QMenu> menu(home->buildContextMenu());
        QAction* entry = menu->findChild<QAction*>(QStringLiteral("PasteImageAction"));
        QVERIFY(entry);
        QCOMPARE(entry->text(), QStringLiteral("Paste image"));
        entry->trigger();
        QTRY_COMPARE(h.toastTitles(), QStringList{QStringLiteral("No image in the clipboard")});
        QVERIFY(h.text.text().isEmpty());

        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        QGuiApplication::clipboard()->setImage(image);
        std::unique_ptr<QMenu> again(home->buildContextMenu());
        again->findChild<QAction*>(QStringLiteral("PasteImageAction"))->trigger();
        QTRY_COMPARE(h.staging.attachments().size(), 1);
        QCOMPARE(h.staging.attachments().first().mimeType(), QStringLiteral("image/png"));
    }

    // The pickers: none opens at the limit; the gallery offers only the room left; the desktop
    // picker stages picked files one after the other.
    void pickers()
    {
        QTemporaryDir dir;
        QStringList five;
        for (int i = 0; i < 5; ++i) {
            const QString path = dir.filePath(QStringLiteral("p%1.png").arg(i));
            QImage image(4, 4, QImage::Format_RGB32);
            image.fill(Qt::green);
            QVERIFY(image.save(path));
            five.append(path);
        }
        int opened = 0;
        ChatInputBar::setFilePicker([&](QWidget*, const ChatInputBar::FilePickRequest&) {
            ++opened;
            return five;
        });

        BarHarness full(false);
        for (int i = 0; i < 10; ++i) {
            full.staging.add(staged(QStringLiteral("f%1.pdf").arg(i), UploadStatus::Success));
        }
        full.bar->attachButton()->click();
        QCOMPARE(opened, 0);

        BarHarness desk(false);
        desk.bar->attachButton()->click();
        QCOMPARE(opened, 1);
        QTRY_COMPARE(desk.staging.attachments().size(), 5);

        BarHarness home(true);
        for (int i = 0; i < 7; ++i) {
            home.staging.add(staged(QStringLiteral("f%1.pdf").arg(i), UploadStatus::Success));
        }
        TestAwait::awaitTask(static_cast<HomeStyleInputBar*>(home.bar)->pickFromGallery());
        QCOMPARE(home.staging.attachments().size(), 10);
    }

    // Tiles name what they hold; the desktop tile writes the whole name for a name without a
    // dot; remove takes the record out by id.
    void tiles()
    {
        BarHarness h(false);
        h.staging.add(staged(QStringLiteral("README"), UploadStatus::Success));
        h.staging.add(staged(QStringLiteral("deck.final.pptx"), UploadStatus::Success));
        QCOMPARE(h.bar->tiles().size(), 2);
        QCOMPARE(h.bar->tiles().at(0)->label(), QStringLiteral("README"));
        QCOMPARE(h.bar->tiles().at(1)->label(), QStringLiteral("PPTX"));
        QVERIFY(!h.bar->tiles().at(0)->accessibleName().isEmpty());
        QAbstractButton* remove = h.bar->tiles().at(0)->findChild<QAbstractButton*>(
            QStringLiteral("AttachmentRemoveButton"));
        remove->click();
        QTRY_COMPARE(h.bar->tiles().size(), 1);
        QCOMPARE(h.staging.attachments().first().fileName(), QStringLiteral("deck.final.pptx"));
    }

    // Replacing the staging: an own controller goes, the host's stays.
    void replacingTheStaging()
    {
        BarHarness own(false, {}, true);
        QPointer<AttachmentStagingController> mine = own.bar->staging();
        QVERIFY(own.bar->ownsStaging());
        AttachmentStagingController shared;
        own.bar->setStaging(&shared);
        QVERIFY(!mine);
        QCOMPARE(own.bar->staging(), &shared);
        own.bar->setStaging(nullptr);
        QVERIFY(own.bar->ownsStaging());
        QVERIFY(own.bar->staging() != &shared);
        shared.add(staged(QStringLiteral("x.pdf"), UploadStatus::Success));
        QVERIFY(own.bar->tiles().isEmpty());
    }

    // Dictation: the waveform takes the field's place while recording; each distinct failure
    // is shown once.
    void dictation()
    {
        VoiceTestHost voice;
        BarHarness h(false);
        QVERIFY(voice.dictateUntilRecording());
        QCOMPARE(h.bar->actionButton()->look(), ChatSendButton::Look::stopDictation);
        QCOMPARE(h.bar->actionButton()->toolTip(), QStringLiteral("Tap to stop dictating"));
        QVERIFY(h.bar->waveform()->isVisible());
        QVERIFY(!h.bar->field()->isVisible());
        QVERIFY(voice.failDictation(QStringLiteral("Microphone unavailable")));
        QCOMPARE(h.toastTitles(), QStringList{QStringLiteral("Microphone unavailable")});
        QVERIFY(h.bar->field()->isVisible());
    }

    // Every control has a name and Tab walks field, attach button, action button.
    void keyboardReach_data()
    {
        QTest::addColumn<bool>("home");
        QTest::newRow("desktop") << false;
        QTest::newRow("home") << true;
    }
    void keyboardReach()
    {
        QFETCH(bool, home);
        BarHarness h(home);
        h.text.setText(QStringLiteral("Hi"));
        QWidget* field = h.bar->field();
        QWidget* attach = h.bar->attachButton();
        QWidget* action = h.bar->actionButton();
        for (QWidget* w : {field, attach, action}) {
            QVERIFY(!w->accessibleName().isEmpty());
        }
        field->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(field->hasFocus());
        QList<QWidget*> reached;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.append(QApplication::focusWidget());
        }
        QVERIFY(reached.contains(attach));
        QVERIFY(reached.contains(action));
    }
};

KELD_TEST(TestInputBars);
#include "tst_input_bars.moc"
