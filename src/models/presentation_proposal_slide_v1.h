#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One slide of a proposed deck's outline. Immutable; read only.
class PresentationProposalSlideV1 final {
public:
    struct Fields {
        std::optional<QString> heading = {};
        std::optional<QString> subheading = {};
        QStringList bullets = {};
        // Speaker notes.
        std::optional<QString> notes = {};
    };

    PresentationProposalSlideV1() = default;
    explicit PresentationProposalSlideV1(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Always a slide; non-text bullets are left out. A non-text heading, subheading or notes is a
    // type error.
    [[nodiscard]] static PresentationProposalSlideV1 fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const std::optional<QString>& heading() const { return m_f.heading; }
    [[nodiscard]] const std::optional<QString>& subheading() const { return m_f.subheading; }
    [[nodiscard]] const QStringList& bullets() const { return m_f.bullets; }
    [[nodiscard]] const std::optional<QString>& notes() const { return m_f.notes; }

private:
    Fields m_f;
};
