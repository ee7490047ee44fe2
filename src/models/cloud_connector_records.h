#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The records of watching a cloud account with read-only access. Each is read from a JSON object:
// an absent text reads as empty unless its field is optional, and a present value of another type
// than its field's throws JsonReadError.

// A limitation shown as a chip beside a surface.
struct CloudSurfaceCaveat {
    QString chip;
    std::optional<QString> detail = {};

    [[nodiscard]] static CloudSurfaceCaveat fromJson(const nlohmann::ordered_json& json);
};

// One surface of a cloud account that can be watched.
struct CloudTrackingSurface {
    QString key;
    QString label;
    QString description;
    bool defaultEnabled = false;
    // A number with its fraction dropped; 60 when absent.
    qint64 cadenceMinutes = 60;
    // From the object entries of "caveats".
    QList<CloudSurfaceCaveat> caveats;

    [[nodiscard]] static CloudTrackingSurface fromJson(const nlohmann::ordered_json& json);
};

// A token of a grant recipe's content that the user replaces.
struct CloudGrantPlaceholder {
    QString token;
    QString label;
    QString hint;

    [[nodiscard]] static CloudGrantPlaceholder fromJson(const nlohmann::ordered_json& json);
};

// The policy, role assignments or commands that grant read access to the chosen surfaces.
struct CloudGrantRecipe {
    std::optional<QString> cloud = {};
    std::optional<QString> format = {};
    std::optional<QString> language = {};
    QString content;
    QList<CloudGrantPlaceholder> placeholders;
    // The text entries only.
    QStringList notes;
    QStringList surfaceKeys;

    [[nodiscard]] static CloudGrantRecipe fromJson(const nlohmann::ordered_json& json);
};

// The check of one surface after the credentials were submitted.
struct CloudSurfaceVerdict {
    QString surface;
    bool ok = false;
    std::optional<QString> code = {};
    std::optional<QString> message = {};

    [[nodiscard]] static CloudSurfaceVerdict fromJson(const nlohmann::ordered_json& json);
};
