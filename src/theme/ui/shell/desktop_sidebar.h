#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <qcorotask.h>

#include <optional>

class AppSidebarState;
class ConversationFilterPopup;
class ConversationSidebarRow;
class LocationRouter;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class SidebarHeaderButton;
class SidebarSearchField;
class StyledTextLabel;
class IndeterminateSpinner;

// The conversations column of the conversation area: the search field (while shown), the
// "Recents" header with new chat, search, filter and refresh, and the list, which shows
// placeholders while the first page loads, "No conversations yet" when there is none, an error
// with "Try again" when the first page could not be loaded, or one row per conversation
// (paging further in at 80 % of the scroll). The row of the conversation the route shows is
// marked; a click opens it, a right click offers "Delete". See AppSidebarState for when the list
// reloads.
//
// Without a router, navigation goes through NavigationSink and no row is marked.
class AppSidebar final : public QWidget {
    Q_OBJECT
public:
    enum class View { placeholders, empty, error, list };

    static constexpr int kPlaceholderCount = 8;
    static constexpr double kPlaceholderHeight = 56;

    explicit AppSidebar(double width, LocationRouter* router = nullptr, QWidget* parent = nullptr);
    ~AppSidebar() override;

    // The router whose location marks the active row and whose changes reload the list.
    void setRouter(LocationRouter* router);

    [[nodiscard]] AppSidebarState& state() const { return *m_state; }
    [[nodiscard]] View view() const;
    [[nodiscard]] QList<ConversationSidebarRow*> rows() const { return m_rows; }
    [[nodiscard]] SidebarHeaderButton* newChatButton() const { return m_newChat; }
    [[nodiscard]] SidebarHeaderButton* searchButton() const { return m_searchToggle; }
    [[nodiscard]] SidebarHeaderButton* filterButton() const { return m_filter; }
    [[nodiscard]] SidebarHeaderButton* refreshButton() const { return m_refresh; }
    [[nodiscard]] SidebarSearchField* searchField() const { return m_search; }
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }
    // Null while the popup is closed.
    [[nodiscard]] ConversationFilterPopup* filterPopup() const;
    // The one-line notice over a kept list after a failed reload; hidden otherwise.
    [[nodiscard]] QWidget* errorNotice() const { return m_errorNotice; }
    [[nodiscard]] std::optional<QString> activeConversationId() const;

    // Opens the filter popup, or closes it when open.
    void showFilterPopup();
    // The context menu of the row of `conversationId` at `globalPosition`, then the
    // confirmation and the delete.
    void showConversationContextMenu(const QString& conversationId, QPoint globalPosition);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildHeader(QVBoxLayout* column);
    void render();
    void renderHeader();
    void renderList();
    void onRouteChanged();
    void go(const QString& location);
    void toggleSearch();
    void closeFilterPopup();
    void stepFocus(int from, int delta);
    QCoro::Task<void> contextMenuFlow(QString conversationId, QPoint globalPosition);

    AppSidebarState* m_state;
    QPointer<LocationRouter> m_router;
    SidebarSearchField* m_search = nullptr;
    SidebarHeaderButton* m_newChat = nullptr;
    SidebarHeaderButton* m_searchToggle = nullptr;
    SidebarHeaderButton* m_filter = nullptr;
    SidebarHeaderButton* m_refresh = nullptr;
    IndeterminateSpinner* m_refreshSpinner = nullptr;
    QStackedWidget* m_refreshSlot = nullptr;
    QWidget* m_errorNotice = nullptr;
    QStackedWidget* m_stack = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_listBody = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QList<ConversationSidebarRow*> m_rows;
    QPointer<QWidget> m_popupEntry;
    QPointer<ConversationFilterPopup> m_popup;
};
