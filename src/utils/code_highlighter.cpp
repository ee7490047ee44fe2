#include "utils/code_highlighter.h"

#include "utils/code_highlight_backend.h"
#include "utils/plugin_module.h"

#include <QHash>

namespace {

CodeHighlightBackend* g_codeHighlighterBackend = nullptr;

PluginModule& codeHighlighterModule()
{
    static PluginModule module(
        QStringLiteral("keld_highlight"), QStringLiteral("highlight module"),
        [](QObject* plugin) { return qobject_cast<CodeHighlightBackend*>(plugin) != nullptr; });
    return module;
}

// The installed backend, else the module's (loaded on the first call); null when the module
// cannot be loaded.
CodeHighlightBackend* codeHighlighterBackend()
{
    if (g_codeHighlighterBackend) {
        return g_codeHighlighterBackend;
    }
    return qobject_cast<CodeHighlightBackend*>(codeHighlighterModule().instance());
}

// A fence's info string as source-highlight names the language: its first word, lower case,
// with the names it does not know folded to a near grammar.
QString codeHighlighterLanguageName(const QString& language)
{
    QString name = language.trimmed().toLower();
    name = name.section(QLatin1Char(' '), 0, 0);
    static const QHash<QString, QString> aliases{
        {QStringLiteral("c++"), QStringLiteral("cpp")},
        {QStringLiteral("ts"), QStringLiteral("javascript")},
        {QStringLiteral("typescript"), QStringLiteral("javascript")},
        {QStringLiteral("tsx"), QStringLiteral("javascript")},
        {QStringLiteral("jsx"), QStringLiteral("javascript")},
        {QStringLiteral("rust"), QStringLiteral("rs")},
        {QStringLiteral("zsh"), QStringLiteral("sh")},
        {QStringLiteral("console"), QStringLiteral("sh")},
        {QStringLiteral("c#"), QStringLiteral("csharp")},
        {QStringLiteral("kotlin"), QStringLiteral("java")},
    };
    return aliases.value(name, name);
}

} // namespace

QString CodeHighlighter::grammarFor(const QString& language)
{
    const QString name = codeHighlighterLanguageName(language);
    // A fence without a language never loads the module.
    if (name.isEmpty()) {
        return {};
    }
    CodeHighlightBackend* backend = codeHighlighterBackend();
    return backend ? backend->grammarFile(name) : QString();
}

QList<CodeToken> CodeHighlighter::highlight(const QString& code, const QString& language)
{
    // A grammar comes only from a loaded backend, so one that is found has a backend to run it.
    const QString grammar = grammarFor(language);
    return grammar.isEmpty() ? QList<CodeToken>()
                             : codeHighlighterBackend()->highlight(code, grammar);
}

void CodeHighlighter::useBackend(CodeHighlightBackend* backend)
{
    g_codeHighlighterBackend = backend;
}
