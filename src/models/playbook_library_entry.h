#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// One ready-made playbook of the library. Immutable; read only.
class PlaybookLibraryEntry final {
public:
    struct Fields {
        // The entry's key in the library.
        QString tag = {};
        QString title = {};
        QString summary = {};
        // The line of work it is written for.
        QString vertical = {};
        bool imported = false;
    };

    explicit PlaybookLibraryEntry(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Never fails: the texts are any value's text, empty when absent; "imported" is true only
    // for the JSON value true (the text "true" reads false); a value that is not an object reads
    // like {}.
    [[nodiscard]] static PlaybookLibraryEntry fromJson(const nlohmann::ordered_json& json);

    // The library page marks an entry imported after a successful import without reloading.
    [[nodiscard]] PlaybookLibraryEntry copyWithImported(bool imported) const;

    [[nodiscard]] const QString& tag() const { return m_f.tag; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const QString& summary() const { return m_f.summary; }
    [[nodiscard]] const QString& vertical() const { return m_f.vertical; }
    [[nodiscard]] bool imported() const { return m_f.imported; }

private:
    Fields m_f;
};
