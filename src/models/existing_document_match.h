#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The earlier upload of the same file, which the service names when an upload is a duplicate
// (the object under "existing" of the upload reply). Read only.
class ExistingDocumentMatch final {
public:
    struct Fields {
        QString id = {};
        QString fileName = {};
        // Where the earlier document is fetched.
        QString fetchUrl = {};
        // How far the service got in reading the earlier document, as it sends it.
        std::optional<QString> processingStatus = {};
    };

    ExistingDocumentMatch() = default;
    explicit ExistingDocumentMatch(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Every field takes any value in its text form (42 reads "42"); only a value that is not an
    // object fails.
    [[nodiscard]] static ExistingDocumentMatch fromJson(const nlohmann::ordered_json& json);

    // Both an id and a fetch address; the upload keeps a match only when this holds.
    [[nodiscard]] bool isValid() const;
    // The service could not read the earlier document ("failed" in any case).
    [[nodiscard]] bool earlierReadFailed() const;

    [[nodiscard]] const QString& id() const { return m_f.id; }
    [[nodiscard]] const QString& fileName() const { return m_f.fileName; }
    [[nodiscard]] const QString& fetchUrl() const { return m_f.fetchUrl; }
    [[nodiscard]] const std::optional<QString>& processingStatus() const
    {
        return m_f.processingStatus;
    }

private:
    Fields m_f;
};
