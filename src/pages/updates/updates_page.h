#pragma once

#include "state/updates/updates_feed_controller.h"
#include "widgets/chat/contextual_list_view.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class LazyListView;
class PageStates;
class ScreenFrame;
class SocialUpdate;
class TopBarIconButton;

// "Latest updates": the feed of everything picked up for the user, thirty at a time, filtered by
// platforms and one day (shown as removable chips); the next page is asked for 900 px before the
// end. An item opens its detail page pushed over the feed, so going back keeps the feed as it was.
class UpdatesPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLoadMoreDistance = 900;

    struct Environment {
        // Required; the page takes it over.
        std::unique_ptr<UpdatesFeedController> controller;
        // Pushes the detail page of an update (taken over) over the feed around `context`.
        std::function<void(QWidget* context, QWidget* page)> pushPage;
        // Builds the detail page of an update.
        std::function<QWidget*(const SocialUpdate& update)> detailPage;
        ContextualListView::Lookup screenContext;
        // Asks for a day (today's date bounds the picker); none when cancelled. Default: the
        // design system's date picker.
        std::function<QCoro::Task<std::optional<QDate>>(QWidget* context, QDate initial)> pickDay;
    };

    explicit UpdatesPage(Environment environment, QWidget* parent = nullptr);
    ~UpdatesPage() override;

    [[nodiscard]] UpdatesFeedController& controller() const { return *m_controller; }
    [[nodiscard]] PageStates* states() const { return m_states; }
    // The feed's list while the content shows (it builds only the rows near the view).
    [[nodiscard]] LazyListView* list() const;
    [[nodiscard]] ContextualListView* contextView() const { return m_context; }

    // The platform menu, anchored to its button.
    void openPlatformMenu();
    // The day picker; OK sets the day.
    void openDayPicker();

private:
    void sync();
    // The top bar's button of the action named `name`, while the bar shows it.
    [[nodiscard]] TopBarIconButton* actionButton(const QString& name) const;
    void fillChips();
    void fillList();
    void onScroll(double offset, double maxExtent);
    [[nodiscard]] QWidget* buildRow(int index);
    void openUpdate(const SocialUpdate& update);
    [[nodiscard]] QWidget* buildContent();
    [[nodiscard]] ContextualListView::Inputs contextInputs() const;

    std::unique_ptr<UpdatesFeedController> m_controller;
    Environment m_env;
    ScreenFrame* m_frame = nullptr;
    PageStates* m_states = nullptr;
    ContextualListView* m_context = nullptr;
    QWidget* m_chipBar = nullptr;
    QPointer<LazyListView> m_list;
    // What the list shows: this many updates, then the loading ring when set.
    int m_shownRows = 0;
    bool m_shownRing = false;
};
