#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct TemplateLibraryEntries;

// The category and search rules of the template library, without widgets.
class TemplateLibraryFilter final {
public:
    TemplateLibraryFilter() = delete;

    // The distinct non-empty keys in the order they first occur, then the empty key once when
    // any entry has it.
    [[nodiscard]] static QStringList categoryOrder(const TemplateLibraryEntries& entries);
    // "Other" for the empty key; else the pieces between "-" and "_" (empty ones dropped), each
    // capitalised and the rest lower case, joined by single spaces.
    [[nodiscard]] static QString categoryLabel(const QString& key);
    // "All categories" without a category.
    [[nodiscard]] static QString filterLabel(const std::optional<QString>& category);
    // The indices, in order, whose key equals `category` (when set) and that match the search:
    // the text trimmed and lower-cased, looked for in the title, then the raw key, then the
    // summary, each lower-cased. An empty query matches every entry.
    [[nodiscard]] static QList<int> filtered(const TemplateLibraryEntries& entries,
                                             const std::optional<QString>& category,
                                             const QString& searchText);
};
