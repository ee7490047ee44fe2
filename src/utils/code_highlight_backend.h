#pragma once

#include "utils/code_token.h"

#include <QList>
#include <QObject>
#include <QString>

// What the highlight module does for CodeHighlighter. The module (libkeld_highlight) holds every
// use of source-highlight and of the regular-expression library under it, so the program maps
// them only when a code block is first coloured. UI thread only.
class CodeHighlightBackend {
public:
    virtual ~CodeHighlightBackend() = default;

    // The grammar file of a language name already folded to source-highlight's names ("cpp",
    // "javascript", "sh"), empty when there is none or the grammar map cannot be read.
    [[nodiscard]] virtual QString grammarFile(const QString& name) = 0;
    // Ordered, non-overlapping tokens of `code` by a grammar file that grammarFile() gave; plain
    // text is left out. Never throws: a grammar that fails is logged once and gives no tokens
    // from then on.
    [[nodiscard]] virtual QList<CodeToken> highlight(const QString& code,
                                                     const QString& grammar) = 0;

protected:
    CodeHighlightBackend() = default;
    CodeHighlightBackend(const CodeHighlightBackend&) = default;
    CodeHighlightBackend& operator=(const CodeHighlightBackend&) = default;
};

#define KELD_CODE_HIGHLIGHT_BACKEND_IID "app.keld.CodeHighlightBackend/1.0"
Q_DECLARE_INTERFACE(CodeHighlightBackend, KELD_CODE_HIGHLIGHT_BACKEND_IID)
