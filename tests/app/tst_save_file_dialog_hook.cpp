#include "app/save_file_dialog_hook.h"
#include "services/artifacts/artifact_io.h"
#include "support/test_registry.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include <exception>
#include <memory>
#include <optional>

namespace {

struct SfdOutcome {
    bool done = false;
    std::optional<QString> path;
    QString error;
};

QCoro::Task<void> sfdSave(std::shared_ptr<SfdOutcome> out, QByteArray bytes, QString extension,
                          QString name)
{
    try {
        out->path = co_await ArtifactIO::saveRawBytesAs(std::move(bytes), std::move(extension),
                                                        std::move(name));
    } catch (const std::exception& error) {
        out->error = QString::fromUtf8(error.what());
    }
    out->done = true;
}

} // namespace

// The save-file dialog the app installs for exports: the user's choice is written whole, a
// missing extension is added, and a cancel writes nothing.
class TestSaveFileDialogHook final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { ArtifactIO::setSaveFileDialog({}); }

    void savesWhereTheUserChooses_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("written");
        QTest::newRow("extension added") << "notes" << true << "notes.md";
        QTest::newRow("other extension kept and the type added")
            << "notes.txt" << true << "notes.txt.md";
        QTest::newRow("extension in capitals kept") << "NOTES.MD" << true << "NOTES.MD";
        QTest::newRow("cancel writes nothing") << "notes" << false << "";
    }
    void savesWhereTheUserChooses()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accept);
        QFETCH(QString, written);
        QTemporaryDir dir;
        QWidget window;
        window.resize(400, 300);
        window.show();
        SaveFileDialogHook::install(&window);

        auto out = std::make_shared<SfdOutcome>();
        sfdSave(out, QByteArrayLiteral("# Brief\n"), QStringLiteral("md"),
                QStringLiteral("Brief.md"));
        QFileDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = window.findChild<QFileDialog*>(QStringLiteral("SaveFileDialog"))));
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Save document"));
        QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        dialog->setDirectory(dir.path());
        dialog->selectFile(dir.filePath(typed));
        // QFileDialog keeps accept() to itself; through QDialog it checks the typed name.
        QDialog* asDialog = dialog;
        if (accept) {
            asDialog->accept();
        } else {
            asDialog->reject();
        }
        QTRY_VERIFY(out->done);
        QCOMPARE(out->error, QString());
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 written.isEmpty() ? QStringList{} : QStringList{written});
        if (written.isEmpty()) {
            QVERIFY(!out->path);
            return;
        }
        QCOMPARE(out->path, dir.filePath(written));
        QFile file(dir.filePath(written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArrayLiteral("# Brief\n"));
    }

    void closingTheWindowCancels()
    {
        auto window = std::make_unique<QWidget>();
        window->show();
        SaveFileDialogHook::install(window.get());
        auto out = std::make_shared<SfdOutcome>();
        sfdSave(out, QByteArrayLiteral("x"), QStringLiteral("csv"), QStringLiteral("t.csv"));
        QTRY_VERIFY(window->findChild<QFileDialog*>(QStringLiteral("SaveFileDialog")));
        window.reset();
        QTRY_VERIFY(out->done);
        QVERIFY(!out->path);
        QCOMPARE(out->error, QString());
    }
};

KELD_TEST(TestSaveFileDialogHook);
#include "tst_save_file_dialog_hook.moc"
