#pragma once

#include "widgets/markdown/markdown_module.h"

#include <QObject>

// The entry of the markdown module: the one object the program reaches the document builder and
// cmark-gfm through. Made by the plugin loader on the first text shown, never deleted.
class MarkdownModulePlugin final : public QObject, public MarkdownBuildBackend {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KELD_MARKDOWN_BUILD_BACKEND_IID)
    Q_INTERFACES(MarkdownBuildBackend)
public:
    explicit MarkdownModulePlugin(QObject* parent = nullptr);

    [[nodiscard]] MarkdownBuild extend(const MarkdownStyle& style, const QString& markdown,
                                       const QString& previousText,
                                       const MarkdownBuild& previous) override;
};
