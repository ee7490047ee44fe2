#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// A page or account of a connection that can be attached (brought in). Read-only.
class OAuthAvailableAsset final {
public:
    explicit OAuthAvailableAsset(QString id = {}, QString name = {}, bool attached = false);

    // "id" is the text form of any value (42 reads "42"), empty when absent; "name" is kept as
    // sent unless absent, null or blank, which read "Untitled page" (another type fails the
    // reading); "attached" is true only for the JSON true.
    [[nodiscard]] static OAuthAvailableAsset fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& id() const { return m_id; }
    [[nodiscard]] const QString& name() const { return m_name; }
    // Attached before; the picker shows it as already added.
    [[nodiscard]] bool attached() const { return m_attached; }

private:
    QString m_id;
    QString m_name;
    bool m_attached;
};
