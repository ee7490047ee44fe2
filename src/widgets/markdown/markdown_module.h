#pragma once

#include "widgets/markdown/markdown_build.h"

#include <QObject>
#include <QString>

struct MarkdownStyle;

// What the markdown module does for the markdown views. The module (libkeld_markdown) holds the
// document builder and every use of cmark-gfm, so the program maps the parser's libraries only
// when a screen first shows markdown. UI thread only.
class MarkdownBuildBackend {
public:
    virtual ~MarkdownBuildBackend() = default;

    // MarkdownDocumentBuilder(style).extend(markdown, previousText, previous).
    [[nodiscard]] virtual MarkdownBuild extend(const MarkdownStyle& style, const QString& markdown,
                                               const QString& previousText,
                                               const MarkdownBuild& previous) = 0;

protected:
    MarkdownBuildBackend() = default;
    MarkdownBuildBackend(const MarkdownBuildBackend&) = default;
    MarkdownBuildBackend& operator=(const MarkdownBuildBackend&) = default;
};

#define KELD_MARKDOWN_BUILD_BACKEND_IID "app.keld.MarkdownBuildBackend/1.0"
Q_DECLARE_INTERFACE(MarkdownBuildBackend, KELD_MARKDOWN_BUILD_BACKEND_IID)

// Loads the markdown module on the first text, from where the other modules are looked for
// (see PluginModule). When it cannot be loaded, the reason is logged once and every text is shown
// as it stands, one plain paragraph flow in the style's body font and colour. UI thread only,
// with the application object created.
class MarkdownModule final {
public:
    MarkdownModule() = delete;

    // The segments of `markdown`, continuing `previous` (the build of `previousText`), as
    // MarkdownDocumentBuilder::extend() makes them.
    [[nodiscard]] static MarkdownBuild extend(const MarkdownStyle& style, const QString& markdown,
                                              const QString& previousText,
                                              const MarkdownBuild& previous);
    [[nodiscard]] static bool isLoaded();
    // Why the module could not be loaded; empty while it loads or has not been asked for.
    [[nodiscard]] static QString errorText();
};
