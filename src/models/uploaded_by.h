#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Who uploaded a document.
class UploadedBy final {
public:
    struct Fields {
        QString userId = {};
        std::optional<QString> name = {};
        std::optional<QString> email = {};
    };

    explicit UploadedBy(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Fails on a present value that is not text.
    [[nodiscard]] static UploadedBy fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& userId() const { return m_f.userId; }
    [[nodiscard]] const std::optional<QString>& name() const { return m_f.name; }
    [[nodiscard]] const std::optional<QString>& email() const { return m_f.email; }

private:
    Fields m_f;
};
