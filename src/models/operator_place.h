#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// A place (a subject the user runs) that a connection's input stream can be tied to.
class OperatorPlace final {
public:
    explicit OperatorPlace(QString subjectId = {}, QString name = {},
                           std::optional<QString> hint = {});

    // Fails on a field that is not text. The hint is trimmed; a blank hint reads as absent.
    [[nodiscard]] static OperatorPlace fromJson(const nlohmann::ordered_json& json);

    // Both the subject id and the name are non-empty; other places are not offered.
    [[nodiscard]] bool isUsable() const;

    [[nodiscard]] const QString& subjectId() const { return m_subjectId; }
    [[nodiscard]] const QString& name() const { return m_name; }
    // A short description shown beside the name.
    [[nodiscard]] const std::optional<QString>& hint() const { return m_hint; }

private:
    QString m_subjectId;
    QString m_name;
    std::optional<QString> m_hint;
};
