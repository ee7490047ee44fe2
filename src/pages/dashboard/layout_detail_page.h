#pragma once

#include "models/home_widget.h"
#include "models/screen_snapshot.h"
#include "models/widget_tile_size.h"
#include "state/dashboard/layout_detail_controller.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "widgets/home_v2/widget_tile.h"

class AppScaffold;
class ScreenContextRegistrar;
class ScreenFrame;
struct RouterState;

// The drill-down of a dashboard card at "/insight/:layoutId": one layout the service composes
// (GET "/dashboard/layout/<id>", with the subject when given), its sections drawn as card tiles
// without actions, in one column or, from 880 logical pixels of width with both large and other
// sections, the large ones on the left (3 parts) beside the others (2 parts), over its controller.
// Loading shows
// three skeletons, a failure "I couldn't load this right now." with "Try again". Publishes its
// screen snapshot ("layout.<id>") for the chat while it is shown. The layout id reaches the
// service as one encoded path segment.
class LayoutDetailPage final : public QWidget {
    Q_OBJECT
public:
    enum class Body { loading, error, empty, sections };

    struct Environment {
        // The page's state (the route builder's); default: one over the app's services.
        std::unique_ptr<LayoutDetailController> controller;
        // Default: the window is expanded (840 logical pixels or more).
        std::function<bool(const QWidget* context)> expanded;
    };

    LayoutDetailPage(QString layoutId, std::optional<QString> subjectId,
                     std::optional<QString> title, Environment environment = {},
                     QWidget* parent = nullptr);
    ~LayoutDetailPage() override;

    // Publishes the snapshot through the root's active screen context for the route of `state`.
    void publishScreenContext(const RouterState& state);

    // A page rebuilt with new inputs: reloads unless the layout and subject stay the same.
    void setInputs(QString layoutId, std::optional<QString> subjectId,
                   std::optional<QString> title);
    QCoro::Task<void> load();

    [[nodiscard]] QString title() const;
    // The inputs from the route.
    [[nodiscard]] const QString& layoutId() const { return m_layoutId; }
    [[nodiscard]] const std::optional<QString>& subjectId() const { return m_subjectId; }
    [[nodiscard]] const std::optional<QString>& routeTitle() const { return m_routeTitle; }
    [[nodiscard]] Body body() const { return m_bodyKind; }
    [[nodiscard]] const std::optional<QString>& error() const { return m_controller->error(); }
    [[nodiscard]] const std::optional<LayoutSnapshot>& snapshot() const
    {
        return m_controller->snapshot();
    }
    [[nodiscard]] std::optional<ScreenSnapshot> buildScreenSnapshot() const;
    [[nodiscard]] AppScaffold* scaffold() const;
    // The tiles in the left and right column (all in the left one with a single column).
    [[nodiscard]] QList<WidgetTile*> columnTiles(int column) const;
    [[nodiscard]] int columnCount() const;
    [[nodiscard]] QWidget* retryButton() const { return m_retry; }
    // The card a section is drawn as.
    [[nodiscard]] static HomeWidget toHomeWidget(const LayoutSection& section);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The title and intro card follow the layout shown.
    void refreshFrame();
    // The body shown is now of `kind`: no tiles, no retry until its builder makes them.
    void enterBody(Body kind);
    QWidget* loadingBody();
    QWidget* sectionsBody();
    QWidget* sectionColumn(const QList<LayoutSection>& sections,
                           QList<QPointer<WidgetTile>>& tiles);
    QWidget* messageCard(const QString& title, const QString& body, bool withRetry);
    [[nodiscard]] WidgetTileSize sizeFor(const LayoutSection& section) const;
    [[nodiscard]] bool wantsTwoColumns() const;

    QString m_layoutId;
    std::optional<QString> m_subjectId;
    std::optional<QString> m_routeTitle;
    Environment m_env;
    LayoutDetailController* m_controller = nullptr;
    Body m_bodyKind = Body::loading;
    ScreenFrame* m_frame = nullptr;
    // What the intro card shown says; empty for none.
    QStringList m_introShown;
    QPointer<QWidget> m_retry;
    QList<QPointer<WidgetTile>> m_left;
    QList<QPointer<WidgetTile>> m_right;
    bool m_twoColumns = false;
    std::unique_ptr<ScreenContextRegistrar> m_registrar;
};
