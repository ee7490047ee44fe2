#include "theme/ui/library/template_library_filter.h"

#include "theme/ui/library/template_library_entries.h"

#include <QRegularExpression>

namespace {
QString categoryAt(const TemplateLibraryEntries& entries, int index)
{
    return entries.categoryOf ? entries.categoryOf(index) : QString();
}

QString lowered(const std::function<QString(int)>& read, int index)
{
    return read ? read(index).toLower() : QString();
}
} // namespace

QStringList TemplateLibraryFilter::categoryOrder(const TemplateLibraryEntries& entries)
{
    QStringList keys;
    bool other = false;
    for (int i = 0; i < entries.count; ++i) {
        const QString key = categoryAt(entries, i);
        if (key.isEmpty()) {
            other = true;
        } else if (!keys.contains(key)) {
            keys.append(key);
        }
    }
    if (other) {
        keys.append(QString());
    }
    return keys;
}

QString TemplateLibraryFilter::categoryLabel(const QString& key)
{
    if (key.isEmpty()) {
        return QStringLiteral("Other");
    }
    static const QRegularExpression separators(QStringLiteral("[-_]"));
    QStringList words = key.split(separators, Qt::SkipEmptyParts);
    for (QString& word : words) {
        word = word.left(1).toUpper() + word.mid(1).toLower();
    }
    return words.join(u' ');
}

QString TemplateLibraryFilter::filterLabel(const std::optional<QString>& category)
{
    return category ? categoryLabel(*category) : QStringLiteral("All categories");
}

QList<int> TemplateLibraryFilter::filtered(const TemplateLibraryEntries& entries,
                                           const std::optional<QString>& category,
                                           const QString& searchText)
{
    const QString query = searchText.trimmed().toLower();
    QList<int> shown;
    for (int i = 0; i < entries.count; ++i) {
        const QString key = categoryAt(entries, i);
        if (category && key != *category) {
            continue;
        }
        const bool matches = query.isEmpty() || lowered(entries.titleOf, i).contains(query) ||
                             key.toLower().contains(query) ||
                             lowered(entries.summaryOf, i).contains(query);
        if (matches) {
            shown.append(i);
        }
    }
    return shown;
}
