#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One entry of the catalogue of canonical constituencies. Every value is kept in its text form
// (a numeric id 42 reads "42").
struct CanonicalConstituency {
    QString id;
    QString name;
    QString state;
    QString level;
    std::optional<QString> district = {};
    std::optional<QStringList> aliases = {};

    // A present "aliases" that is not a list, or a value nested too deeply, throws JsonReadError.
    [[nodiscard]] static CanonicalConstituency fromJson(const nlohmann::ordered_json& json);
};
