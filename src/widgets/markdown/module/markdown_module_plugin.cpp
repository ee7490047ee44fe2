#include "widgets/markdown/module/markdown_module_plugin.h"

#include "widgets/markdown/module/markdown_document_builder.h"

MarkdownModulePlugin::MarkdownModulePlugin(QObject* parent)
    : QObject(parent)
{
}

MarkdownBuild MarkdownModulePlugin::extend(const MarkdownStyle& style, const QString& markdown,
                                           const QString& previousText,
                                           const MarkdownBuild& previous)
{
    return MarkdownDocumentBuilder(style).extend(markdown, previousText, previous);
}
