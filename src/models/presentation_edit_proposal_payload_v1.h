#pragma once

#include "models/slide_content_summary_v1.h"

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The one operation of a proposed deck edit, in declaration order. The wire string is the value
// name.
enum class PresentationEditOperation { add, replace, remove, reorder };

// Exact comparison; absent or any other text gives none.
[[nodiscard]] std::optional<PresentationEditOperation>
presentationEditOperationFromWire(const std::optional<QString>& text);
[[nodiscard]] QString wireString(PresentationEditOperation operation);
// "PresentationEditOperation.add", ...
[[nodiscard]] QString enumText(PresentationEditOperation operation);

// The payload of a "presentation-edit-proposal-v1" interrupt: one operation on an existing deck,
// with the slide before and after. Immutable.
class PresentationEditProposalPayloadV1 final {
public:
    struct Fields {
        // The deck to edit.
        QString artifactId = {};
        PresentationEditOperation operation = PresentationEditOperation::replace;
        // The slide the operation works on.
        std::optional<qint64> slideIndex = {};
        // Where a reordered slide goes.
        std::optional<qint64> toIndex = {};
        std::optional<SlideContentSummaryV1> after = {};
        std::optional<SlideContentSummaryV1> before = {};
        // Identifier of the proposal.
        QString proposalIndexId = {};
        std::optional<QString> summary = {};
        std::optional<QString> reasoning = {};
    };

    explicit PresentationEditProposalPayloadV1(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None without "artifactId" or "proposalIndexId", or with an operation outside the four.
    // "after" and "before" that are not objects read as absent. A non-text text field or a
    // non-number index (the fraction is dropped), inside "after" and "before" too, is a type
    // error.
    [[nodiscard]] static std::optional<PresentationEditProposalPayloadV1>
    fromJson(const nlohmann::ordered_json& json);
    // "artifactId", "operation", "slideIndex" and "toIndex" (null when absent); nothing else.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& artifactId() const { return m_f.artifactId; }
    [[nodiscard]] PresentationEditOperation operation() const { return m_f.operation; }
    [[nodiscard]] std::optional<qint64> slideIndex() const { return m_f.slideIndex; }
    [[nodiscard]] std::optional<qint64> toIndex() const { return m_f.toIndex; }
    [[nodiscard]] const std::optional<SlideContentSummaryV1>& after() const { return m_f.after; }
    [[nodiscard]] const std::optional<SlideContentSummaryV1>& before() const { return m_f.before; }
    [[nodiscard]] const QString& proposalIndexId() const { return m_f.proposalIndexId; }
    [[nodiscard]] const std::optional<QString>& summary() const { return m_f.summary; }
    [[nodiscard]] const std::optional<QString>& reasoning() const { return m_f.reasoning; }

private:
    Fields m_f;
};
