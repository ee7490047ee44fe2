#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// The full text of one library playbook. Immutable; read only.
class LibraryPlaybookDetail final {
public:
    LibraryPlaybookDetail(QString title, QString content)
        : m_title(std::move(title))
        , m_content(std::move(content))
    {
    }

    // Never fails: "title" and "content" are any value's text, empty when absent; "tag" is not
    // kept; a value that is not an object reads like {}.
    [[nodiscard]] static LibraryPlaybookDetail fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& title() const { return m_title; }
    // Markdown.
    [[nodiscard]] const QString& content() const { return m_content; }

private:
    QString m_title;
    QString m_content;
};
