#pragma once

#include "theme/keld_palette.h"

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
// an error. Stateless: the owner holds the loading flag, the error and the data, and builds a
// new page when they change.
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
        // The context is the page; rows are built as they scroll into view.
        std::function<QWidget*(QWidget* context, int index)> itemBuilder;
        int skeletonCount = 3;
        std::function<QWidget*(const QString& error)> errorBuilder;
        // Taken over.
        ElegantListControls* controls = nullptr;
        bool showControls = false;
        std::function<void()> onBack;
    };

    explicit SetupListPage(const Options& options, QWidget* parent = nullptr);

    // Whether the controls bar is part of the page.
    [[nodiscard]] bool showsControls() const { return m_controlsSlot != nullptr; }
    // The scrolling list of rows, placeholder cards or the default error card.
    [[nodiscard]] LazyListView* list() const { return m_list; }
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
    [[nodiscard]] LazyListView* makeList(int rows, std::function<QWidget*(int)> builder,
                                         const QMarginsF& padding);
    [[nodiscard]] QWidget* buildSkeletonCard(int index) const;
    [[nodiscard]] QWidget* buildErrorCard(const QString& error);
    void applyControlsPadding();

    LazyListView* m_list = nullptr;
    QWidget* m_controlsSlot = nullptr;
    QPointer<QWidget> m_errorCard;
    QString m_errorText;
};
