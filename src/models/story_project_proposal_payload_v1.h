#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The kind of long-form work a story project makes, in declaration order. The wire string is
// the value name.
enum class StoryWorkKind { comic, book, story, course };

// Exact comparison; absent or any other text ("Comic" included) gives story.
[[nodiscard]] StoryWorkKind storyWorkKindFromWire(const std::optional<QString>& text);
[[nodiscard]] QString wireString(StoryWorkKind kind);
// "StoryWorkKind.comic", ...
[[nodiscard]] QString enumText(StoryWorkKind kind);

// The payload of a "story-project-proposal-v1" interrupt: a new comic, book, story or course.
// The card sends it back whole, as edited, with its confirmation. Immutable.
class StoryProjectProposalPayloadV1 final {
public:
    struct Fields {
        QString proposalId = {};
        StoryWorkKind workKind = StoryWorkKind::story;
        QString title = {};
        QString premise = {};
        QString characters = {};
        QString setting = {};
        QString visualStyle = {};
        // One line per chapter.
        QStringList chapterPlan = {};
        // How often new parts appear, in words.
        std::optional<QString> cadence = {};
        std::optional<QString> targetDate = {};
    };

    explicit StoryProjectProposalPayloadV1(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None without "proposalId" or "title". Non-text chapter lines are left out; a non-text
    // text field is a type error.
    [[nodiscard]] static std::optional<StoryProjectProposalPayloadV1>
    fromJson(const nlohmann::ordered_json& json);
    // Every field in declaration order; "cadence" and "targetDate" only when present and not
    // empty.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    [[nodiscard]] const QString& proposalId() const { return m_f.proposalId; }
    [[nodiscard]] StoryWorkKind workKind() const { return m_f.workKind; }
    [[nodiscard]] const QString& title() const { return m_f.title; }
    [[nodiscard]] const QString& premise() const { return m_f.premise; }
    [[nodiscard]] const QString& characters() const { return m_f.characters; }
    [[nodiscard]] const QString& setting() const { return m_f.setting; }
    [[nodiscard]] const QString& visualStyle() const { return m_f.visualStyle; }
    [[nodiscard]] const QStringList& chapterPlan() const { return m_f.chapterPlan; }
    [[nodiscard]] const std::optional<QString>& cadence() const { return m_f.cadence; }
    [[nodiscard]] const std::optional<QString>& targetDate() const { return m_f.targetDate; }

private:
    Fields m_f;
};
