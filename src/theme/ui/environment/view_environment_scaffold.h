#pragma once

#include "theme/ui/environment/environment_rail_item.h"
#include "theme/ui/environment/environment_view_mode.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>

class ElegantToneChip;
class EnvironmentRailChip;
class EnvironmentRailRow;
class EnvironmentScrollArea;
class QBoxLayout;
class StyledTextLabel;

// The body of an environment of live views (the cameras page): a rail of objects, a stage that
// shows the selected one with a footer card under it, and an inspector of its details.
//
// Regular layout: the header (title 26/600 over the subtitle 14/300, the status chip, then the
// header actions), 20 below it a row of the rail (244 wide, only with items, then 20 of space)
// and a vertically scrolling area: in `standard` mode the stage with its footer beside the
// inspector (340 wide, top-aligned, 20 apart); in `wide` mode stage, footer and inspector
// stacked at full width. Compact layout: one scrolling column of the status line (the subtitle
// cut to one line, then the status chip), the stage, a strip of chips 62 high when there is more
// than one item, the footer and the inspector, then 32 of space; it shows neither the title,
// nor the actions, nor the badges, and ignores the view mode.
//
// The host owns the objects, the selection and the mode and passes them again with
// setParams(); a tap only reports the object's id (also for the selected one). Controls given
// again stay in place, so a live stage keeps playing; controls no longer given are deleted.
class ViewEnvironmentScaffold final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kHeaderGap = 20;
    static constexpr double kRailWidth = 244;
    static constexpr double kRailGap = 20;
    static constexpr double kInspectorWidth = 340;
    static constexpr double kInspectorGap = 20;
    static constexpr double kRowGap = 8;
    static constexpr double kStackGap = 16;
    static constexpr double kChipStripHeight = 62;
    static constexpr double kCompactEndSpace = 32;

    struct Params {
        QString title;
        // The header's second line; in the compact layout the status line.
        QString subtitle;
        // Taken over; may be null.
        ElegantToneChip* statusChip = nullptr;
        // Taken over, in order.
        QList<QWidget*> headerActions;
        QList<EnvironmentRailItem> railItems;
        QString selectedId;
        std::function<void(const QString& id)> onSelect;
        // Taken over; each may be null.
        QWidget* stage = nullptr;
        QWidget* stageFooter = nullptr;
        QWidget* inspector = nullptr;
        EnvironmentViewMode viewMode = EnvironmentViewMode::standard;
        bool compact = false;
    };

    explicit ViewEnvironmentScaffold(Params params, QWidget* parent = nullptr);
    ~ViewEnvironmentScaffold() override;

    // The host's next build. Rows and chips keep their hover and blend a change of selection
    // while the number of items stays the same.
    void setParams(Params params);

    [[nodiscard]] bool isCompact() const { return m_params.compact; }
    [[nodiscard]] EnvironmentViewMode viewMode() const { return m_params.viewMode; }
    [[nodiscard]] const QString& selectedId() const { return m_params.selectedId; }
    [[nodiscard]] QWidget* stage() const { return m_params.stage; }
    [[nodiscard]] QWidget* stageFooter() const { return m_params.stageFooter; }
    [[nodiscard]] QWidget* inspector() const { return m_params.inspector; }
    [[nodiscard]] ElegantToneChip* statusChip() const { return m_params.statusChip; }
    // The rows of the regular layout's rail; empty without a rail.
    [[nodiscard]] QList<EnvironmentRailRow*> railRows() const { return m_rows; }
    // The chips of the compact layout's strip; empty without a strip.
    [[nodiscard]] QList<EnvironmentRailChip*> railChips() const { return m_chips; }
    // The rail's scroll view, null when there is none.
    [[nodiscard]] QWidget* rail() const;
    // The chip strip's scroll view, null when there is none.
    [[nodiscard]] QWidget* chipStrip() const;
    // Null in the compact layout.
    [[nodiscard]] StyledTextLabel* titleLabel() const;
    [[nodiscard]] StyledTextLabel* subtitleLabel() const;
    // The header's actions row, null in the compact layout or without actions.
    [[nodiscard]] QWidget* actionsRow() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Arrangement {
        bool compact = false;
        bool wide = false;
        bool rail = false;
        bool strip = false;
        bool actions = false;
        bool footer = false;
        bool inspector = false;

        [[nodiscard]] bool operator==(const Arrangement&) const = default;
    };

    [[nodiscard]] Arrangement arrangementFor(const Params& params) const;
    void adoptControls(const Params& previous);
    void rebuildFrame();
    void releaseHolders();
    [[nodiscard]] QWidget* buildRegular();
    [[nodiscard]] QWidget* buildCompact();
    [[nodiscard]] QWidget* buildHeader();
    [[nodiscard]] QWidget* buildStageArea();
    void applyMetrics();
    void syncTexts();
    void syncRail();
    void select(const QString& id);

    Params m_params;
    Arrangement m_arrangement;
    // Holders that outlive a change of layout: the host's controls sit in them.
    QWidget* m_chipSlot = nullptr;
    QWidget* m_actionsSlot = nullptr;
    QWidget* m_stageSlot = nullptr;
    QWidget* m_footerSlot = nullptr;
    QWidget* m_inspectorSlot = nullptr;
    QWidget* m_railList = nullptr;
    QWidget* m_chipList = nullptr;
    QList<EnvironmentRailRow*> m_rows;
    QList<EnvironmentRailChip*> m_chips;
    // The current layout's own widgets.
    QPointer<QWidget> m_frame;
    QPointer<EnvironmentScrollArea> m_railArea;
    QPointer<EnvironmentScrollArea> m_chipArea;
    QPointer<StyledTextLabel> m_title;
    QPointer<StyledTextLabel> m_subtitle;
};

// Shows `tile` alone on a black stage over the whole window (label at the top left, a close
// button at the top right); Escape or the button close it. Completes when the stage has closed
// (at once when `context` has no window overlay). Takes `tile` over.
QCoro::Task<void> openEnvironmentFullscreen(QWidget* context, const QString& label, QWidget* tile);
