#include "widgets/markdown/markdown_module.h"

#include "utils/plugin_module.h"
#include "widgets/markdown/markdown_style.h"

#include <QTextDocument>

#include <memory>

namespace {

PluginModule& markdownModuleLoader()
{
    static PluginModule module(
        QStringLiteral("keld_markdown"), QStringLiteral("markdown module"),
        [](QObject* plugin) { return qobject_cast<MarkdownBuildBackend*>(plugin) != nullptr; });
    return module;
}

// The text as it stands, in one flow: what is shown without the module's parser.
MarkdownBuild plainBuild(const MarkdownStyle& style, const QString& markdown)
{
    auto document = std::make_shared<QTextDocument>();
    document->setDocumentMargin(0);
    // The view paints every document in the style's text colour.
    document->setDefaultFont(style.body);
    document->setPlainText(markdown);
    MarkdownSegment segment;
    segment.key = markdown;
    segment.firstLine = 1;
    segment.lastLine = int(markdown.count(QLatin1Char('\n'))) + 1;
    segment.document = std::move(document);
    MarkdownBuild build;
    build.segments.append(std::move(segment));
    // Nothing is settled: every text is shown whole again.
    build.incremental = false;
    return build;
}

} // namespace

MarkdownBuild MarkdownModule::extend(const MarkdownStyle& style, const QString& markdown,
                                     const QString& previousText, const MarkdownBuild& previous)
{
    auto* backend = qobject_cast<MarkdownBuildBackend*>(markdownModuleLoader().instance());
    return backend ? backend->extend(style, markdown, previousText, previous)
                   : plainBuild(style, markdown);
}

bool MarkdownModule::isLoaded()
{
    return markdownModuleLoader().isLoaded();
}

QString MarkdownModule::errorText()
{
    return markdownModuleLoader().errorText();
}
