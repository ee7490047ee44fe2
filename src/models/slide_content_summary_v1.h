#pragma once

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// What one slide holds, before or after an edit. Immutable; read only.
class SlideContentSummaryV1 final {
public:
    struct Fields {
        std::optional<QString> heading = {};
        std::optional<QString> subheading = {};
        std::optional<qint64> bulletCount = {};
    };

    SlideContentSummaryV1() = default;
    explicit SlideContentSummaryV1(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // Always a summary. A non-text heading or subheading, or a non-number "bulletCount" (its
    // fraction is dropped), is a type error.
    [[nodiscard]] static SlideContentSummaryV1 fromJson(const nlohmann::ordered_json& json);

    [[nodiscard]] const std::optional<QString>& heading() const { return m_f.heading; }
    [[nodiscard]] const std::optional<QString>& subheading() const { return m_f.subheading; }
    [[nodiscard]] std::optional<qint64> bulletCount() const { return m_f.bulletCount; }

private:
    Fields m_f;
};
