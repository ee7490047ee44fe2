#include "support/test_registry.h"

#include "support/mapped_libraries.h"
#include "services/artifacts/xlsx_workbook_reader.h"
#include "services/stores/key_value_box.h"
#include "services/stored_zip_writer.h"
#include "utils/code_highlighter.h"

#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <optional>

// The heavy libraries of the core library's modules are mapped only once their first user asks.
// No other test of this area colours code, reads a workbook or opens a box, so the first use
// happens here.
class TestCoreModules final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void highlightModuleLoadsOnTheFirstFenceWithALanguage()
    {
#if defined(Q_OS_LINUX)
        QVERIFY2(!isMappedInThisProcess("libsource-highlight"),
                 "source-highlight is mapped before any code is coloured");
        QVERIFY(!isMappedInThisProcess("libboost_regex"));
        QVERIFY(!isMappedInThisProcess("libkeld_highlight"));
        // A fence that names no language needs no grammar.
        QVERIFY(CodeHighlighter::highlight(QStringLiteral("plain text"), QString()).isEmpty());
        QVERIFY(!isMappedInThisProcess("libkeld_highlight"));
#endif
        const QString code = QStringLiteral("int main() {\n    return 0; // done\n}");
        const QList<CodeToken> tokens = CodeHighlighter::highlight(code, QStringLiteral("C++"));
#if defined(Q_OS_LINUX)
        QVERIFY(isMappedInThisProcess("libkeld_highlight"));
        QVERIFY(isMappedInThisProcess("libsource-highlight"));
#endif
        QCOMPARE(CodeHighlighter::grammarFor(QStringLiteral("C++")), QStringLiteral("cpp.lang"));
        const auto at = [&](const QString& text) {
            const qsizetype start = code.indexOf(text);
            for (const CodeToken& token : tokens) {
                if (token.start == start && token.length == text.size()) {
                    return std::optional<CodeTokenRole>(token.role);
                }
            }
            return std::optional<CodeTokenRole>();
        };
        QCOMPARE(at(QStringLiteral("return")), std::optional(CodeTokenRole::keyword));
        QCOMPARE(at(QStringLiteral("0")), std::optional(CodeTokenRole::number));
        QCOMPARE(at(QStringLiteral("int")), std::optional(CodeTokenRole::type));
        QCOMPARE(at(QStringLiteral("//")), std::optional(CodeTokenRole::comment));
        QVERIFY(CodeHighlighter::highlight(code, QStringLiteral("no-such-language")).isEmpty());
    }

    void zipModuleLoadsOnTheFirstWorkbookFromAWorkerThread()
    {
#if defined(Q_OS_LINUX)
        QVERIFY2(!isMappedInThisProcess("libquazip"), "QuaZip is mapped before any workbook");
        QVERIFY(!isMappedInThisProcess("libQt6Core5Compat"));
        QVERIFY(!isMappedInThisProcess("libkeld_zip"));
#endif
        const QByteArray bytes = StoredZip::workbook(
            {{QStringLiteral("Data"), "<row r=\"1\"><c r=\"B1\" t=\"s\"><v>0</v></c></row>"}},
            {QStringLiteral("x")});
        // The artifact panel reads a workbook on a worker thread, so that is where the module is
        // loaded first.
        std::future<QList<XlsxSheet>> worker =
            std::async(std::launch::async, [&bytes] { return XlsxWorkbookReader::read(bytes); });
        const QList<XlsxSheet> sheets = worker.get();
#if defined(Q_OS_LINUX)
        QVERIFY(isMappedInThisProcess("libkeld_zip"));
        QVERIFY(isMappedInThisProcess("libquazip"));
#endif
        QCOMPARE(sheets.size(), 1);
        QCOMPARE(sheets.at(0).name, QStringLiteral("Data"));
        QCOMPARE(sheets.at(0).rows, (QList<QStringList>{{QString(), QStringLiteral("x")}}));
        // The module's refusal reaches the caller as the reader's own error.
        try {
            (void)XlsxWorkbookReader::read(QByteArray("not an archive"));
            QFAIL("bytes that are no ZIP archive were read");
        } catch (const XlsxReadError& error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                     QStringLiteral("The file is not a spreadsheet (not a ZIP archive)."));
        }
    }

    void storeModuleLoadsOnTheFirstBoxOpened()
    {
#if defined(Q_OS_LINUX)
        QVERIFY2(!isMappedInThisProcess("libQt6Sql"), "Qt SQL is mapped before any box");
        QVERIFY(!isMappedInThisProcess("libkeld_store"));
#endif
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        KeyValueBox box;
        // A box that was never opened reads nothing and loads nothing.
        QCOMPARE(box.get(QStringLiteral("k")), std::nullopt);
#if defined(Q_OS_LINUX)
        QVERIFY(!isMappedInThisProcess("libkeld_store"));
#endif
        QVERIFY2(box.open(dir.path(), QStringLiteral("first")), qPrintable(box.lastError()));
#if defined(Q_OS_LINUX)
        QVERIFY(isMappedInThisProcess("libkeld_store"));
        QVERIFY(isMappedInThisProcess("libQt6Sql"));
#endif
        QVERIFY(box.putString(QStringLiteral("k"), QStringLiteral("v")));
        QCOMPARE(box.filePath(), dir.filePath(QStringLiteral("first.hive")));
        box.close();
        // A second box, and the first reopened, go through the module already loaded.
        KeyValueBox other;
        QVERIFY(other.open(dir.path(), QStringLiteral("first")));
        QCOMPARE(other.getString(QStringLiteral("k")), std::optional(QStringLiteral("v")));
        QVERIFY(box.open(dir.path(), QStringLiteral("first")));
        QCOMPARE(box.keys(), QStringList{QStringLiteral("k")});
    }
};

KELD_TEST(TestCoreModules);
#include "tst_core_modules.moc"
