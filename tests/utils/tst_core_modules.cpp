#include "support/test_registry.h"

#include "utils/code_highlighter.h"

#include <QFile>
#include <QTest>

#include <optional>

namespace {

// Whether a library whose file name holds `name` is mapped into this process.
bool coreModulesTestMapped(const char* name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) {
        return false;
    }
    return maps.readAll().contains(name);
}

} // namespace

// The heavy libraries of the core library's modules are mapped only once their first user asks.
// No other test of this area colours code, so the first use happens here.
class TestCoreModules final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void highlightModuleLoadsOnTheFirstFenceWithALanguage()
    {
#if defined(Q_OS_LINUX)
        QVERIFY2(!coreModulesTestMapped("libsource-highlight"),
                 "source-highlight is mapped before any code is coloured");
        QVERIFY(!coreModulesTestMapped("libboost_regex"));
        QVERIFY(!coreModulesTestMapped("libkeld_highlight"));
        // A fence that names no language needs no grammar.
        QVERIFY(CodeHighlighter::highlight(QStringLiteral("plain text"), QString()).isEmpty());
        QVERIFY(!coreModulesTestMapped("libkeld_highlight"));
#endif
        const QString code = QStringLiteral("int main() {\n    return 0; // done\n}");
        const QList<CodeToken> tokens = CodeHighlighter::highlight(code, QStringLiteral("C++"));
#if defined(Q_OS_LINUX)
        QVERIFY(coreModulesTestMapped("libkeld_highlight"));
        QVERIFY(coreModulesTestMapped("libsource-highlight"));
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
};

KELD_TEST(TestCoreModules);
#include "tst_core_modules.moc"
