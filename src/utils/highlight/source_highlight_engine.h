#pragma once

#include "utils/code_highlight_backend.h"

#include <QSet>
#include <QString>

#include <memory>

namespace srchilite {
class LangMap;
}

// The highlight module's backend: source-highlight's grammars from the system's grammar folder
// (SOURCE_HIGHLIGHT_DATADIR when set, else the one found at build time). The grammar map is read
// once, when the engine is made; a map that cannot be read is logged and every name then has no
// grammar. The fuzz targets compile this file in and hand an engine to CodeHighlighter.
class SourceHighlightEngine final : public CodeHighlightBackend {
public:
    SourceHighlightEngine();
    ~SourceHighlightEngine() override;
    SourceHighlightEngine(const SourceHighlightEngine&) = delete;
    SourceHighlightEngine& operator=(const SourceHighlightEngine&) = delete;

    [[nodiscard]] QString grammarFile(const QString& name) override;
    [[nodiscard]] QList<CodeToken> highlight(const QString& code, const QString& grammar) override;

private:
    std::unique_ptr<srchilite::LangMap> m_langMap;
    // The grammars that failed once: they are not parsed (and logged) again.
    QSet<QString> m_broken;
};
