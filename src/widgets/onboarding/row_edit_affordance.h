#pragma once

#include "models/onboarding_plan_records.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ElegantCard;
class ElegantTextField;
class QGraphicsOpacityEffect;
class QPropertyAnimation;
class RowPatchRequests;
class QVBoxLayout;
class StyledTextLabel;
class TopBarIconButton;

// The shared editor of one plan row: wraps the caller's row, shows an edit glyph beside it and,
// when that is pressed, an inline panel that takes a one-line instruction, sends it with the
// row's identity to "/onboarding/patch-row", and shows the row before and after with the
// service's summary. The caller replaces its own row with `patched` when the editor hands a
// result over (onPatched).
//
// On a persisted surface ("plan-sheet", "decision-rule") the service has stored the change when
// it answers; the panel only confirms it ("Edit again", "Done"). Any other surface ("watch-row")
// gets a proposal that reaches the caller only when the user keeps it ("Undo", "Keep").
//
// While an onboarding demonstration runs the editor is locked: it never writes to the real
// account. The edits go through the step's RowPatchRequests (the account's client, never the
// demonstration's), which the step's controller owns.
class RowEditAffordance final : public QWidget {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    static constexpr auto kSurfacePlanSheet = "plan-sheet";
    static constexpr auto kSurfaceDecisionRule = "decision-rule";
    static constexpr auto kSurfaceWatchRow = "watch-row";

    static constexpr auto kConflictText = "This has already been locked in.";
    static constexpr auto kGenericFailure = "Something went wrong. Please try again.";
    static constexpr int kMaxInstruction = 300;

    struct Params {
        // The caller's row, drawn by the caller; taken over.
        QWidget* child = nullptr;
        // "plan-sheet", "decision-rule" or "watch-row"; sent as "surface".
        QString surface;
        // Receives the accepted result; the caller replaces its row with `patched`.
        std::function<void(const RowPatchResult&)> onPatched;
        std::optional<QString> sheetId;
        std::optional<QString> rowKey;
        // The row's current content (watch rows).
        std::optional<Json> row;
        std::optional<QString> rulesRowType;
        std::optional<QString> beat;
        // The row can no longer change: no glyph, no panel.
        bool locked = false;
        // Run after the service answered that the plan is already locked in.
        std::function<void()> onConflict;
        // Sends the edits; must outlive the editor's use of it. Null: the row cannot change
        // (as when locked).
        RowPatchRequests* patches = nullptr;
    };

    explicit RowEditAffordance(Params params, QWidget* parent = nullptr);
    ~RowEditAffordance() override;

    [[nodiscard]] static bool isPersistedSurface(const QString& surface);
    // One line of text for a row object: label and value, else identifier, condition or text;
    // the importance in brackets; the streams; the actions; the cadence ("checked daily").
    [[nodiscard]] static QString rowLine(const Json& row);
    // "weekly", "every 3 days", "every hour", "every 90 minutes"; empty unless a whole number
    // above 0.
    [[nodiscard]] static QString cadencePhrase(const Json& minutes);

    [[nodiscard]] bool isPersisted() const { return isPersistedSurface(m_params.surface); }
    // Locked by the caller, without a sender, or a demonstration runs.
    [[nodiscard]] bool isLocked() const;
    [[nodiscard]] bool isPanelOpen() const { return m_panelOpen; }
    [[nodiscard]] bool isSubmitting() const { return m_submitting; }
    [[nodiscard]] const std::optional<QString>& patchError() const { return m_patchError; }
    [[nodiscard]] const std::optional<RowPatchResult>& patchResult() const { return m_patchResult; }
    // The glyph's opacity now: 0 locked, 1 while the panel is open or the pointer is over the row.
    [[nodiscard]] double glyphOpacity() const;
    // The opacity the glyph is drawn at now, on its way to glyphOpacity() (150 ms).
    [[nodiscard]] double shownGlyphOpacity() const;
    static constexpr int kGlyphFadeMs = 150;
    [[nodiscard]] TopBarIconButton* glyph() const { return m_glyph; }
    // The instruction field while the input panel shows, else null.
    [[nodiscard]] ElegantTextField* instructionField() const;
    [[nodiscard]] QWidget* child() const { return m_child; }
    // Replaces (and deletes later) the caller's row drawing, keeping the panel as it is: how a
    // caller shows the row it rebuilt from a patch.
    void setChild(QWidget* child);

    void openPanel();
    void closePanel();
    // Hands a shown persisted result to the caller, then closes.
    void dismissPanel();
    void submit();
    // Buttons of the diff panel.
    void editAgain();
    void accept();
    void undo();

    // The row line's text for tests and the diff panel: previous (struck through when shown),
    // patched and summary, as shown now; empty when no result.
    [[nodiscard]] QStringList diffLines() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QCoro::Task<void> runSubmit(QString instruction);
    void rebuildPanel();
    void refreshGlyph();
    [[nodiscard]] QWidget* buildInputPanel();
    [[nodiscard]] QWidget* buildDiffPanel();

    Params m_params;
    QWidget* m_child = nullptr;
    class QHBoxLayout* m_line = nullptr;
    TopBarIconButton* m_glyph = nullptr;
    QGraphicsOpacityEffect* m_glyphEffect = nullptr;
    QPropertyAnimation* m_glyphFade = nullptr;
    QVBoxLayout* m_column = nullptr;
    QPointer<ElegantCard> m_panel;
    QPointer<ElegantTextField> m_field;
    bool m_hovering = false;
    bool m_panelOpen = false;
    bool m_submitting = false;
    QString m_instruction;
    std::optional<QString> m_patchError;
    std::optional<RowPatchResult> m_patchResult;
};
