#include "utils/highlight/highlight_module_plugin.h"

HighlightModulePlugin::HighlightModulePlugin(QObject* parent)
    : QObject(parent)
{
}

QString HighlightModulePlugin::grammarFile(const QString& name)
{
    return m_engine.grammarFile(name);
}

QList<CodeToken> HighlightModulePlugin::highlight(const QString& code, const QString& grammar)
{
    return m_engine.highlight(code, grammar);
}
