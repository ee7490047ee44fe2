#pragma once

#include "theme/keld_palette.h"
#include "theme/ui/kit/phase_binding.h"
#include "theme/ui/shell/screen_frame.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class ElegantListControls;
class LazyListView;

// The standard page of the set-up area: the page frame with the title, the page's intro card
// and a back button; under it, the owner's list (centred in the page band on wide windows) with
// pull to refresh, or placeholder cards while loading, or an error card. The controls bar shows
// above the list only when it is given, showControls is set and the page neither loads nor shows
// an error. The owner holds the loading flag, the error and the data: either it builds a new page
// when they change (isLoading, error and itemCount give the phase), or it binds the page to its
// controller once (bind()), and the page shows the phase the source gives on every change.
class SetupListPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kErrorAccent = KeldPalette::terracotta500;

    struct Options {
        QString title;
        // The intro card's page id ("email-templates", "brand-kit").
        QString pageId;
        std::optional<QString> eyebrow;
        QString introTitle;
        QString description;
        std::optional<QString> example;
        std::function<QCoro::Task<void>()> onRefresh;
        bool isLoading = false;
        std::optional<QString> error;
        int itemCount = 0;
        // The rows of the content, read each time it is built; none for itemCount.
        std::function<int()> rowCount;
        // The context is the page; rows are built as they scroll into view.
        std::function<QWidget*(QWidget* context, int index)> itemBuilder;
        int skeletonCount = 3;
        std::function<QWidget*(const QString& error)> errorBuilder;
        // Taken over.
        ElegantListControls* controls = nullptr;
        // The page has a controls bar (setControls() can fill it later).
        bool showControls = false;
        std::function<void()> onBack;
    };

    explicit SetupListPage(const Options& options, QWidget* parent = nullptr);

    // Shows the phase `source` gives, now and on every refresh(). The controls bar shows with
    // the content only.
    void follow(PhaseSource source);
    // Shows the phase the followed source gives now.
    void refresh();
    // Puts `controls` in the place of the controls bar (taken over; null for none), keeping the
    // focus that was in it. Only a page built with showControls has the bar.
    void setControls(ElegantListControls* controls);
    // Follows `controller` (any QObject with a changed() signal) through `source`: refreshes on
    // each changed(). Slots the owner connected to the controller before run first (the rows it
    // derives from the data). The connection's context is the page.
    template <class Controller> void bind(Controller* controller, PhaseSource source)
    {
        follow(std::move(source));
        connect(controller, &Controller::changed, this, [this] { refresh(); });
    }

    // Whether the controls bar is part of the page.
    [[nodiscard]] bool showsControls() const;
    // The scrolling list of rows, placeholder cards or the default error card.
    [[nodiscard]] LazyListView* list() const;
    // The default error card while it is built, else null.
    [[nodiscard]] QWidget* errorCard() const { return m_errorCard.data(); }
    // The text of the default error card.
    [[nodiscard]] QString errorText() const { return m_errorText; }

    // The row box width in the band: W − 192 clamped to 1280 on a wide layout when positive,
    // else W.
    [[nodiscard]] static double bandWidth(double available, bool expanded);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The controls bar shows while there are controls and the content is shown.
    void showControlsWithContent();
    [[nodiscard]] LazyListView* makeList(int rows, std::function<QWidget*(int)> builder,
                                         const QMarginsF& padding);
    [[nodiscard]] QWidget* buildSkeletonCard(int index) const;
    [[nodiscard]] QWidget* buildErrorCard(const QString& error);
    void applyControlsPadding();

    ScreenFrame* m_frame = nullptr;
    PhaseSource m_source;
    // Counts the content lists built and the phases left for another.
    int m_contentGeneration = 0;
    QWidget* m_controlsSlot = nullptr;
    QPointer<QWidget> m_controls;
    // The band around the controls (the frame's header) while the page has one.
    QPointer<QWidget> m_header;
    QPointer<QWidget> m_errorCard;
    QString m_errorText;
};
