#pragma once

#include "models/review.h"
#include "services/net/request_scope.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <qcorotask.h>

#include <functional>
#include <optional>

class ScopeContextViewModel;

// The reviews list: the filters, the loaded cursor pages and the subject scope they were loaded
// for. One initial load at a time, newest wins, so the rows of a load overtaken by a filter
// change never show; further pages one at a time. A failed page gives no rows and ends paging.
// Destroying it aborts what still runs. UI thread only.
class ReviewsListController final : public QObject {
    Q_OBJECT
public:
    // `scope` gives the current subject and announces its changes; none loads without a subject.
    explicit ReviewsListController(ScopeContextViewModel* scope, QObject* parent = nullptr);
    ~ReviewsListController() override;

    [[nodiscard]] const QString& stateFilter() const { return m_state; }
    [[nodiscard]] const std::optional<QString>& providerFilter() const { return m_provider; }
    [[nodiscard]] const std::optional<int>& ratingFilter() const { return m_rating; }
    [[nodiscard]] const QList<Review>& reviews() const { return m_reviews; }
    [[nodiscard]] const std::optional<QString>& nextCursor() const { return m_cursor; }
    // From creation until the first page of the current filters arrived.
    [[nodiscard]] bool isLoading() const { return !m_opened || m_first.isPending(); }
    [[nodiscard]] bool isLoadingMore() const { return m_more.isPending(); }
    [[nodiscard]] const std::optional<QString>& subjectScope() const { return m_subject; }

    // After the first frame: reads the subject scope and loads.
    void open();
    // The first page of the current filters, rows and cursor cleared first.
    QCoro::Task<void> reload();
    // The next page, when there is a cursor and no load runs.
    QCoro::Task<void> loadMore();
    // The list scrolled: loads more within 200 px of the end.
    void scrolled(double offset, double maxExtent);

    // Choosing the current value does nothing; any other reloads.
    void setStateFilter(const QString& state);
    void setProviderFilter(const std::optional<QString>& provider);
    void setRatingFilter(const std::optional<int>& rating);

Q_SIGNALS:
    void changed();

private:
    void scopeChanged();
    [[nodiscard]] std::optional<QString> currentScope() const;

    QPointer<ScopeContextViewModel> m_scope;
    PendingRequest m_first;
    PendingRequest m_more;
    bool m_opened = false;
    QString m_state = QStringLiteral("drafted");
    std::optional<QString> m_provider;
    std::optional<int> m_rating;
    QList<Review> m_reviews;
    std::optional<QString> m_cursor;
    std::optional<QString> m_subject;
};

// One review and the drafted reply: the load, and approve, skip and regenerate under one busy
// flag. Announces the toasts it wants shown and when the page may close. Destroying it aborts
// what still runs. UI thread only.
class ReviewDetailController final : public QObject {
    Q_OBJECT
public:
    enum class Phase { loading, unavailable, content };

    // `canManage` is asked whenever the page lays out its draft card.
    ReviewDetailController(QString provider, QString reviewId, std::function<bool()> canManage,
                           QObject* parent = nullptr);
    ~ReviewDetailController() override;

    [[nodiscard]] Phase phase() const;
    [[nodiscard]] const std::optional<Review>& review() const { return m_review; }
    // "Review not found." or "Couldn't load this review."; none while loading or shown.
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] bool isBusy() const { return m_finished || m_action.isPending(); }
    [[nodiscard]] bool canManage() const { return !m_canManage || m_canManage(); }
    [[nodiscard]] const QString& provider() const { return m_provider; }
    [[nodiscard]] const QString& reviewId() const { return m_reviewId; }
    // The draft's reply text while the review carries a draft.
    [[nodiscard]] std::optional<QString> draftText() const;

    QCoro::Task<void> load();
    // Posts `fieldText` exactly as typed; a blank text is not posted.
    QCoro::Task<void> approve(QString fieldText);
    QCoro::Task<void> skip();
    // Asks for a new draft, then reads the review again; the new draft replaces the field.
    QCoro::Task<void> regenerate();

Q_SIGNALS:
    void changed();
    // The review's draft text changed: the field takes it (unless it holds that text already).
    void draftReplaced(const QString& text);
    void notice(const QString& title, const QString& message, bool error);
    // An approve or skip went through: the page closes when it can (the controls stay disabled).
    void finished();

private:
    void setReview(std::optional<Review> review);
    // Runs one draft action under the busy flag; true when it went through. A failure shows
    // `failure` with "Please try again.". False also when the answer was dropped: touch nothing.
    QCoro::Task<bool> runAction(std::function<QCoro::Task<void>()> call, QString failure);
    // An approve or skip went through: the controls stay disabled and the page may close.
    void finishWith(const QString& title);

    QString m_provider;
    QString m_reviewId;
    std::function<bool()> m_canManage;
    PendingRequest m_loadRequest;
    PendingRequest m_action;
    bool m_loading = true;
    bool m_finished = false;
    std::optional<Review> m_review;
    std::optional<QString> m_error;
};
