#include "support/test_registry.h"

#include "support/mapped_libraries.h"
#include "services/artifacts/xlsx_workbook_reader.h"
#include "services/stored_zip_writer.h"
#include "utils/code_highlighter.h"

#include <QTest>

#include <future>
#include <optional>

// The heavy libraries of the core library's modules are mapped only once their first user asks.
// No other test of this area colours code or reads a workbook, so the first use happens here.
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
};

KELD_TEST(TestCoreModules);
#include "tst_core_modules.moc"
