#include "utils/highlight/source_highlight_engine.h"

#include "utils/log_categories.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QStringList>

#include <srchilite/formatter.h>
#include <srchilite/formattermanager.h>
#include <srchilite/formatterparams.h>
#include <srchilite/instances.h>
#include <srchilite/langdefmanager.h>
#include <srchilite/langmap.h>
#include <srchilite/sourcehighlighter.h>

#include <exception>
#include <optional>
#include <utility>
#include <vector>

#ifndef KELD_SOURCE_HIGHLIGHT_DATA_DIR
#define KELD_SOURCE_HIGHLIGHT_DATA_DIR "/usr/share/source-highlight"
#endif

namespace {

// The grammar folder: SOURCE_HIGHLIGHT_DATADIR when set (an installed copy), else the one
// found at build time.
QString dataDir()
{
    const QByteArray fromEnv = qgetenv("SOURCE_HIGHLIGHT_DATADIR");
    return fromEnv.isEmpty() ? QStringLiteral(KELD_SOURCE_HIGHLIGHT_DATA_DIR)
                             : QString::fromLocal8Bit(fromEnv);
}

std::optional<CodeTokenRole> roleFor(const std::string& element)
{
    static const QHash<QString, CodeTokenRole> roles{
        {QStringLiteral("keyword"), CodeTokenRole::keyword},
        {QStringLiteral("type"), CodeTokenRole::type},
        {QStringLiteral("classname"), CodeTokenRole::type},
        {QStringLiteral("usertype"), CodeTokenRole::type},
        {QStringLiteral("string"), CodeTokenRole::string},
        {QStringLiteral("specialchar"), CodeTokenRole::string},
        {QStringLiteral("number"), CodeTokenRole::number},
        {QStringLiteral("comment"), CodeTokenRole::comment},
        {QStringLiteral("todo"), CodeTokenRole::comment},
        {QStringLiteral("preproc"), CodeTokenRole::meta},
        {QStringLiteral("function"), CodeTokenRole::title},
        {QStringLiteral("label"), CodeTokenRole::title},
        {QStringLiteral("variable"), CodeTokenRole::variable},
        {QStringLiteral("regexp"), CodeTokenRole::regexp},
    };
    const auto it = roles.constFind(QString::fromStdString(element));
    if (it == roles.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

// Collects the segments of one line as byte ranges with their role.
class TokenCollector final : public srchilite::Formatter {
public:
    TokenCollector(std::string element, std::vector<std::pair<int, CodeToken>>* sink)
        : m_role(roleFor(element))
        , m_sink(sink)
    {
    }

    void format(const std::string& text, const srchilite::FormatterParams* params) override
    {
        if (!m_role || !params || params->start < 0 || text.empty()) {
            return;
        }
        m_sink->push_back({params->start, CodeToken{0, qsizetype(text.size()), *m_role}});
    }

private:
    std::optional<CodeTokenRole> m_role;
    std::vector<std::pair<int, CodeToken>>* m_sink;
};

class NullFormatter final : public srchilite::Formatter {
public:
    void format(const std::string&, const srchilite::FormatterParams*) override {}
};

} // namespace

SourceHighlightEngine::SourceHighlightEngine()
{
    const QByteArray dir = QFile::encodeName(dataDir());
    try {
        m_langMap = std::make_unique<srchilite::LangMap>(dir.toStdString(), "lang.map");
        m_langMap->open();
    } catch (const std::exception& error) {
        qCWarning(lcUi, "[CodeHighlighter] no grammar map in %s: %s", dir.constData(),
                  error.what());
        m_langMap.reset();
    }
}

SourceHighlightEngine::~SourceHighlightEngine() = default;

QString SourceHighlightEngine::grammarFile(const QString& name)
{
    if (!m_langMap || name.isEmpty()) {
        return {};
    }
    return QString::fromStdString(m_langMap->getMappedFileName(name.toStdString()));
}

QList<CodeToken> SourceHighlightEngine::highlight(const QString& code, const QString& grammar)
{
    if (grammar.isEmpty() || m_broken.contains(grammar)) {
        return {};
    }
    std::vector<std::pair<int, CodeToken>> raw;
    QList<CodeToken> tokens;
    try {
        srchilite::HighlightStatePtr state =
            srchilite::Instances::getLangDefManager()->getHighlightState(
                QFile::encodeName(dataDir()).toStdString(), grammar.toStdString());
        srchilite::SourceHighlighter highlighter(state);
        srchilite::FormatterManager formatters(srchilite::FormatterPtr(new NullFormatter));
        for (const char* element :
             {"keyword", "type", "classname", "usertype", "string", "specialchar", "number",
              "comment", "todo", "preproc", "function", "label", "variable", "regexp"}) {
            formatters.addFormatter(element,
                                    srchilite::FormatterPtr(new TokenCollector(element, &raw)));
        }
        highlighter.setFormatterManager(&formatters);
        srchilite::FormatterParams params;
        highlighter.setFormatterParams(&params);
        highlighter.setOptimize(false);

        qsizetype lineStart = 0;
        for (const QString& line : code.split(QLatin1Char('\n'))) {
            const std::string bytes = line.toStdString();
            raw.clear();
            params.start = 0;
            highlighter.highlightParagraph(bytes);
            for (const auto& [byteStart, token] : raw) {
                // Byte offsets of the UTF-8 line to UTF-16 offsets of the line.
                const qsizetype from = QString::fromUtf8(bytes.data(), byteStart).size();
                const qsizetype length =
                    QString::fromUtf8(bytes.data() + byteStart, token.length).size();
                tokens.append({lineStart + from, length, token.role});
            }
            lineStart += line.size() + 1;
        }
    } catch (const std::exception& error) {
        qCWarning(lcUi, "[CodeHighlighter] grammar %s failed: %s", qPrintable(grammar),
                  error.what());
        m_broken.insert(grammar);
        return {};
    } catch (...) {
        m_broken.insert(grammar);
        return {};
    }
    return tokens;
}
