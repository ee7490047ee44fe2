#pragma once

#include "models/home_widget.h"
#include "theme/ui/elegant/surfaces/elegant_card.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>

class DashboardConfigViewModel;
class QVBoxLayout;
class StyledTextLabel;
class TopBarIconButton;

// The narrow home's carousel of dashboard cards: a header with the position ("2 of 5") and
// previous / next buttons, then one card at a time. Stand-in: each card shows its title and
// summary with buttons to refresh (cards that support a resync), dismiss and hide it, and the
// header offers reorder and edit when given; the card tiles, swiping and charts belong to the
// home dashboard. Shows nothing without a visible card unless loading, then a skeleton card.
// Left and Right move between cards.
class MobileWidgetCarousel final : public QWidget {
    Q_OBJECT
public:
    struct Config {
        QList<HomeWidget> cards = {};
        QSet<QString> dismissingIds = {};
        std::function<void(const HomeWidget& card)> onTap = {};
        std::function<void(const QString& cardId, bool persistent)> onDismiss = {};
        // Empty: not offered.
        std::function<void()> onReorder = {};
        std::function<void()> onEdit = {};
        std::function<void(const QString& target)> openRoute = {};
        bool loading = false;
        bool refreshing = false;
        std::function<QCoro::Task<void>()> onRefresh = {};
        std::function<QCoro::Task<void>(const HomeWidget& card)> onResync = {};
        QSet<QString> resyncingIds = {};
        // Which cards render (shouldRenderHomeWidget); may be null.
        const DashboardConfigViewModel* config = nullptr;
    };

    explicit MobileWidgetCarousel(QWidget* parent = nullptr);
    ~MobileWidgetCarousel() override;

    void setConfig(Config config);
    [[nodiscard]] const Config& config() const { return m_config; }

    // The cards that render, in order.
    [[nodiscard]] QList<HomeWidget> visibleCards() const;
    [[nodiscard]] int currentIndex() const { return m_index; }
    void showIndex(int index);
    [[nodiscard]] bool showsSkeleton() const { return m_skeleton; }
    [[nodiscard]] QString positionText() const;
    // The button of the current card with accessible name `name`, or null.
    [[nodiscard]] QWidget* cardButton(const QString& name) const;
    [[nodiscard]] QWidget* headerButton(const QString& name) const;
    [[nodiscard]] ElegantCard* currentCard() const { return m_card; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    QWidget* buildHeader(int count);
    ElegantCard* buildCard(const HomeWidget& card);
    ElegantCard* buildSkeleton();

    Config m_config;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_content = nullptr;
    QPointer<ElegantCard> m_card;
    QList<QPointer<QWidget>> m_cardButtons;
    QList<QPointer<QWidget>> m_headerButtons;
    StyledTextLabel* m_position = nullptr;
    int m_index = 0;
    bool m_skeleton = false;
};
