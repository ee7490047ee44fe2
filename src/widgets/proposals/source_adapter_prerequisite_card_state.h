#pragma once

#include "widgets/proposals/prerequisite_connect_state.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One source the agent found for a prerequisite. Id and label are taken as they stand.
struct SourceAdapterCandidate {
    QString id;
    QString label;
    std::optional<double> confidence;

    // Texts that are absent or not text read as empty; a confidence that is not a number is
    // absent.
    [[nodiscard]] static SourceAdapterCandidate fromJson(const nlohmann::ordered_json& json);
};

// The candidates of a payload's "candidates" list, best first: objects only, those with an
// empty id or label dropped, sorted by confidence (absent counts as 0), equal ones in payload
// order. Empty when "candidates" is not a list.
[[nodiscard]] QList<SourceAdapterCandidate>
rankedSourceCandidates(const nlohmann::ordered_json& payload);

// What a source adapter prerequisite card keeps for as long as its interrupt card lives: the
// payload as the last render gave it, the chosen candidate and the connect tile's flags.
class SourceAdapterPrerequisiteCardState final : public PrerequisiteConnectState {
    Q_OBJECT
public:
    // The best-ranked candidate starts selected.
    explicit SourceAdapterPrerequisiteCardState(const nlohmann::ordered_json& payload);
    ~SourceAdapterPrerequisiteCardState() override;

    // "adapterKind", "sourceIntent" and "channelLabel", trimmed.
    [[nodiscard]] QString adapterKind() const { return text("adapterKind"); }
    [[nodiscard]] QString sourceIntent() const { return text("sourceIntent"); }
    [[nodiscard]] QString channelLabel() const { return text("channelLabel"); }
    // The adapter kind, lower-cased, is "connection".
    [[nodiscard]] bool isConnection() const;
    // Read afresh from the payload.
    [[nodiscard]] QList<SourceAdapterCandidate> candidates() const;

    [[nodiscard]] const std::optional<QString>& selectedId() const { return m_selectedId; }
    // Emits changed().
    void select(const QString& id);

    // "adapterKind", "sourceIntent" and "selectedCandidateId", each only when not empty.
    [[nodiscard]] nlohmann::ordered_json composeEditedPayload() const;

private:
    std::optional<QString> m_selectedId;
};
