#pragma once

#include <QString>
#include <QtGlobal>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// The payload of a "video-proposal-v1" interrupt: the script and the production settings of a
// video. The card sends each proposal back whole, as edited. Immutable.
class VideoProposalPayloadV1 final {
public:
    // Longest script, in UTF-16 code units, that is its own summary.
    static constexpr qsizetype kSummaryLength = 60;

    struct Fields {
        QString proposalId = {};
        QString script = {};
        // The text to be spoken.
        std::optional<QString> narrationText = {};
        // What the video covers.
        QString covers = {};
        QString summary = {};
        // The production style.
        QString style = QStringLiteral("motion");
        // Length in seconds.
        qint64 durationSec = 15;
        // The frame shape.
        QString aspect = QStringLiteral("16:9");
        QString quality = QStringLiteral("good");
        QString writingStyle = QStringLiteral("straightforward");
        QString visualStyle = QStringLiteral("expressive");
        // The script is prose rather than scenes.
        bool scriptIsProse = false;
        qint64 scriptWordCount = 0;
        // A voice reads the narration.
        bool narration = true;
        bool backgroundMusic = false;
    };

    // The settings the card lets the user change; each one given replaces its field.
    struct Changes {
        std::optional<QString> style = {};
        std::optional<qint64> durationSec = {};
        std::optional<QString> aspect = {};
        std::optional<QString> quality = {};
        std::optional<QString> writingStyle = {};
        std::optional<QString> visualStyle = {};
        std::optional<bool> narration = {};
        std::optional<bool> backgroundMusic = {};
    };

    explicit VideoProposalPayloadV1(Fields fields)
        : m_f(std::move(fields))
    {
    }

    // None without "script". The covers default to the script; the summary is a non-blank
    // "summary" trimmed, else derived from the script (see summaryOfScript). "durationSec" is
    // rounded and takes its default for anything but a number; "scriptWordCount" is rounded and
    // a non-number is a type error, as are non-text texts and non-flag flags.
    [[nodiscard]] static std::optional<VideoProposalPayloadV1>
    fromJson(const nlohmann::ordered_json& json);
    // All fifteen keys in declaration order, always; an absent narration text as null.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    // Proposal id, script, narration text, covers, summary, prose flag and word count stay.
    [[nodiscard]] VideoProposalPayloadV1 copyWith(const Changes& changes) const;

    // A script of at most kSummaryLength units unchanged; a longer one its first kSummaryLength
    // units, trimmed, followed by "…". A surrogate pair is never split: when the cut would fall
    // inside one, the cut is made before it.
    [[nodiscard]] static QString summaryOfScript(const QString& script);

    [[nodiscard]] const QString& proposalId() const { return m_f.proposalId; }
    [[nodiscard]] const QString& script() const { return m_f.script; }
    [[nodiscard]] const std::optional<QString>& narrationText() const { return m_f.narrationText; }
    [[nodiscard]] const QString& covers() const { return m_f.covers; }
    [[nodiscard]] const QString& summary() const { return m_f.summary; }
    [[nodiscard]] const QString& style() const { return m_f.style; }
    [[nodiscard]] qint64 durationSec() const { return m_f.durationSec; }
    [[nodiscard]] const QString& aspect() const { return m_f.aspect; }
    [[nodiscard]] const QString& quality() const { return m_f.quality; }
    [[nodiscard]] const QString& writingStyle() const { return m_f.writingStyle; }
    [[nodiscard]] const QString& visualStyle() const { return m_f.visualStyle; }
    [[nodiscard]] bool scriptIsProse() const { return m_f.scriptIsProse; }
    [[nodiscard]] qint64 scriptWordCount() const { return m_f.scriptWordCount; }
    [[nodiscard]] bool narration() const { return m_f.narration; }
    [[nodiscard]] bool backgroundMusic() const { return m_f.backgroundMusic; }

private:
    Fields m_f;
};
