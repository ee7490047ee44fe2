#pragma once

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// What one manuscript change does, in declaration order. The wire string is the value name.
enum class ManuscriptChangeOperation { add, replace, retitle, remove, reorder };

// Exact comparison; absent or any other text gives none.
[[nodiscard]] std::optional<ManuscriptChangeOperation>
manuscriptChangeOperationFromWire(const std::optional<QString>& text);
[[nodiscard]] QString wireString(ManuscriptChangeOperation operation);
// "ManuscriptChangeOperation.add", ...
[[nodiscard]] QString enumText(ManuscriptChangeOperation operation);

// One change to a manuscript: a chapter to add, replace, retitle, remove or move. Immutable.
class ManuscriptChangeV1 final {
public:
    struct Fields {
        ManuscriptChangeOperation operation = ManuscriptChangeOperation::replace;
        // The change in a sentence.
        QString summary = {};
        // The chapter the change works on.
        std::optional<QString> slug = {};
        std::optional<QString> chapterTitle = {};
        // The title after a retitle.
        std::optional<QString> newTitle = {};
        // Where a moved chapter goes.
        std::optional<qint64> toIndex = {};
        // The new text of an added or replaced chapter.
        std::optional<QString> body = {};
    };

    explicit ManuscriptChangeV1(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None with an operation outside the five or without "summary". A non-text text field or a
    // non-number "toIndex" (its fraction is dropped) is a type error.
    [[nodiscard]] static std::optional<ManuscriptChangeV1>
    fromJson(const nlohmann::ordered_json& json);
    // "operation", "summary", then "slug", "chapterTitle", "newTitle", "toIndex" and "body",
    // each only when present.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] ManuscriptChangeOperation operation() const { return m_f.operation; }
    [[nodiscard]] const QString& summary() const { return m_f.summary; }
    [[nodiscard]] const std::optional<QString>& slug() const { return m_f.slug; }
    [[nodiscard]] const std::optional<QString>& chapterTitle() const { return m_f.chapterTitle; }
    [[nodiscard]] const std::optional<QString>& newTitle() const { return m_f.newTitle; }
    [[nodiscard]] std::optional<qint64> toIndex() const { return m_f.toIndex; }
    [[nodiscard]] const std::optional<QString>& body() const { return m_f.body; }

private:
    Fields m_f;
};
