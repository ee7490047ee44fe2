#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The outcome of attaching pages or accounts to a connection. Read-only.
class OAuthAttachAssetsResult final {
public:
    struct Fields {
        qint64 attached = 0;
        // Attached, but the provider gave no page token: they cannot post yet.
        qint64 attachedWithoutToken = 0;
        std::optional<QString> provider = {};
        std::optional<qint64> total = {};
        std::optional<QString> message = {};
    };

    OAuthAttachAssetsResult() = default;
    explicit OAuthAttachAssetsResult(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // The counts are numbers truncated toward zero, 0 when absent; "provider" and "message"
    // must be text and "total" a number when present. Another type fails the reading.
    [[nodiscard]] static OAuthAttachAssetsResult fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] qint64 attached() const { return m_f.attached; }
    [[nodiscard]] qint64 attachedWithoutToken() const { return m_f.attachedWithoutToken; }
    [[nodiscard]] const std::optional<QString>& provider() const { return m_f.provider; }
    [[nodiscard]] const std::optional<qint64>& total() const { return m_f.total; }
    [[nodiscard]] const std::optional<QString>& message() const { return m_f.message; }

private:
    Fields m_f;
};
