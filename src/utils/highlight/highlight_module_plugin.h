#pragma once

#include "utils/code_highlight_backend.h"
#include "utils/highlight/source_highlight_engine.h"

#include <QObject>

// The entry of the highlight module: the one object the program reaches source-highlight
// through. Made by the plugin loader on the first fence that names a language, never deleted.
class HighlightModulePlugin final : public QObject, public CodeHighlightBackend {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KELD_CODE_HIGHLIGHT_BACKEND_IID)
    Q_INTERFACES(CodeHighlightBackend)
public:
    explicit HighlightModulePlugin(QObject* parent = nullptr);

    [[nodiscard]] QString grammarFile(const QString& name) override;
    [[nodiscard]] QList<CodeToken> highlight(const QString& code, const QString& grammar) override;

private:
    SourceHighlightEngine m_engine;
};
