#pragma once

#include "utils/code_token.h"

#include <QList>
#include <QString>

class CodeHighlightBackend;

// Syntax highlighting of code blocks through the system's source-highlight grammars. A fence
// that names no language, or one without a grammar, gets no tokens. The grammars are read by the
// highlight module, loaded on the first call that names a language (see PluginModule); when it
// cannot be loaded, that is logged once and every fence gets no tokens. Never throws: a grammar
// that fails to load is logged once and counts as unknown. UI thread only.
class CodeHighlighter final {
public:
    // The grammar name for a fence's info string ("py", "C++", "TypeScript"), empty when none.
    [[nodiscard]] static QString grammarFor(const QString& language);
    // Ordered, non-overlapping tokens; plain text is left out.
    [[nodiscard]] static QList<CodeToken> highlight(const QString& code, const QString& language);

    // For a build that compiles the module's engine in instead of loading the module (the fuzz
    // targets); no product code calls it. Every later call goes to `backend`, which must outlive
    // them; null goes back to the module.
    static void useBackend(CodeHighlightBackend* backend);

    CodeHighlighter() = delete;
};
