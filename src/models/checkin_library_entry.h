#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// One ready-made check-in in the library list. Read-only; never fails to read.
class CheckinLibraryEntry final {
public:
    struct Fields {
        // The check-in's key in the library.
        QString tag = {};
        QString title = {};
        QString summary = {};
        QString category = {};
        // How often it runs, in words.
        QString cadenceLabel = {};
        // The user has imported this check-in.
        bool imported = false;
    };

    explicit CheckinLibraryEntry(Fields fields)
        : m_f(std::move(fields))
    {
    }

    [[nodiscard]] static CheckinLibraryEntry fromJson(const nlohmann::ordered_json& json);

    // The same entry marked imported, once its import has succeeded.
    [[nodiscard]] CheckinLibraryEntry copyWith() const;

    [[nodiscard]] const QString& tag() const { return m_f.tag; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const QString& summary() const { return m_f.summary; }
    [[nodiscard]] const QString& category() const { return m_f.category; }
    [[nodiscard]] const QString& cadenceLabel() const { return m_f.cadenceLabel; }
    [[nodiscard]] bool imported() const { return m_f.imported; }

private:
    Fields m_f;
};
