#pragma once

#include "models/json_object.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcorotask.h>

#include <functional>
#include <optional>

class ArtifactPanelController;
class ElegantTextField;
class MultiItemDecisionPill;
class PrimaryButton;
class QVBoxLayout;

// The card of an interrupt that asks for a decision on several actions at once. Each item gets
// its own decision (approve, decline, or rework with optional feedback); with two or more items
// the user can decide all at once. When items carry posts and the service prepared a review
// spreadsheet, a banner (wide windows only) opens it in the artifact panel. "Submit decisions"
// is enabled once every item has a decision and hands one compact JSON text to the callback:
// {"type":"multi_item_decisions","decisions":{<key>:{"decision":...,"feedback":...},...}}.
//
// An item is keyed by its "id" text; an item without one (or with an empty one) is keyed by
// its position from 0, so items without ids never share a decision. Decisions, feedback and
// unfolded sections are taken from the items once, at construction.
class MultiItemHitlCard final : public QWidget {
    Q_OBJECT
public:
    using SubmitCallback =
        std::function<void(const QString& interruptId, const QString& decisionText)>;

    struct Inputs {
        QString interruptId;
        QList<JsonObject> items;
        QString header;
        std::optional<JsonObject> mandateContext;
        SubmitCallback onSubmit;
        ArtifactPanelController* panel = nullptr;
    };

    static constexpr int kFeedbackMaxLength = 500;
    static constexpr int kCollapsedPosts = 2;

    explicit MultiItemHitlCard(Inputs inputs, QWidget* parent = nullptr);
    ~MultiItemHitlCard() override;

    // The sum over items of their number of actions ("count", else the posts, else 1).
    [[nodiscard]] static int computeTotalActions(const QList<JsonObject>& items);
    // The first non-empty payload "csvUrl" text, in item order.
    [[nodiscard]] static std::optional<QString> findCsvUrl(const QList<JsonObject>& items);
    // The key of the item at `position`: its "id" text, or the position when it has none.
    [[nodiscard]] static QString keyOf(const JsonObject& item, int position);

    [[nodiscard]] const QStringList& keys() const { return m_keys; }
    [[nodiscard]] std::optional<QString> decisionOf(const QString& key) const;
    [[nodiscard]] bool isExpanded(const QString& key) const { return m_expanded.contains(key); }
    [[nodiscard]] bool allDecided() const;
    [[nodiscard]] bool isReviewMode() const { return m_reviewMode; }
    // The text that submitting sends now.
    [[nodiscard]] QString decisionText() const;

    void setDecision(const QString& key, const QString& decision);
    void setBlanket(const QString& decision);
    void toggleExpanded(const QString& key);
    void submit();
    // Starts opening `url` in the artifact panel (or outside the program when the layout is
    // narrow or no panel is given); a failure is logged and shown as a toast.
    void openCsvInPanel(const QString& url);

    // How the review file reaches the panel; tests replace it to make an open fail. An empty
    // opener restores the default (ArtifactPanelController::openFromUrl).
    using PanelOpener =
        std::function<QCoro::Task<void>(ArtifactPanelController* panel, const QString& url)>;
    static void setPanelOpenerForTesting(PanelOpener opener);

    [[nodiscard]] PrimaryButton* submitButton() const { return m_submit; }
    [[nodiscard]] ElegantTextField* feedbackField(const QString& key) const;
    [[nodiscard]] MultiItemDecisionPill* pill(const QString& key, const QString& decision) const;
    // The review banner; null when the items have no posts and spreadsheet.
    [[nodiscard]] QWidget* reviewBanner() const { return m_banner; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct ItemView {
        QString key;
        JsonObject item;
        QHash<QString, MultiItemDecisionPill*> pills;
        ElegantTextField* feedback = nullptr;
        QWidget* foldBody = nullptr;
        QWidget* postsHost = nullptr;
        QWidget* toggle = nullptr;
    };

    void buildItemCard(QVBoxLayout* into, int position, const JsonObject& item);
    void rebuildPosts(ItemView& view);
    void updateReviewMode();
    void refresh();

    Inputs m_inputs;
    QStringList m_keys;
    QHash<QString, std::optional<QString>> m_decisions;
    QList<QString> m_expanded;
    QList<ItemView> m_views;
    std::optional<QString> m_csvUrl;
    bool m_hasPosts = false;
    bool m_reviewMode = false;
    int m_totalActions = 0;
    QWidget* m_banner = nullptr;
    PrimaryButton* m_submit = nullptr;
    QPointer<QWidget> m_watchedWindow;
};
