#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

// A subject that an onboarding strategy proposal would create.
class ProposedSubject final {
public:
    struct Fields {
        QString name = {};
        // The kind of subject, as the service words it.
        QString kind = {};
        // Why the subject is proposed.
        QString reason = {};
    };

    ProposedSubject() = default;
    explicit ProposedSubject(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Never fails: values of any type are read as their text form.
    [[nodiscard]] static ProposedSubject fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const QString& name() const { return m_f.name; }
    [[nodiscard]] const QString& kind() const { return m_f.kind; }
    [[nodiscard]] const QString& reason() const { return m_f.reason; }

private:
    Fields m_f;
};
