#pragma once

#include "models/saga_review.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <qcorotask.h>

#include <optional>
#include <utility>

// The variables of one reviewed item as the user edited them, in field order: every value is
// the text of its field.
using SagaReviewVariables = QList<std::pair<QString, QString>>;

// The calls on a broadcast under review: read its sheet, edit or hold back one item, release
// items, hold back everything not sent yet, redraft chosen items. None retries or catches: every
// failure (the HTTP client's error, a malformed sheet) reaches the caller.
class SagaReviewDataSource {
public:
    virtual ~SagaReviewDataSource() = default;

    // Fails with std::runtime_error "Malformed saga review response for " + the saga id (and,
    // when the reply was not a success envelope with a "data" object, ": " + the reply's text),
    // and with JsonReadError when a value of the sheet has the wrong type.
    [[nodiscard]] virtual QCoro::Task<SagaReviewResponse> fetchReview(QString sagaId, int limit,
                                                                      int offset) const = 0;
    // The body holds "fields" only when variables are given, "skip" only when skip is given.
    [[nodiscard]] virtual QCoro::Task<void>
    patchPost(QString sagaId, QString postId, std::optional<bool> skip,
              std::optional<SagaReviewVariables> variables) const = 0;
    // "postIds" only when given and not empty, "canaryCount" only when given.
    [[nodiscard]] virtual QCoro::Task<void> release(QString sagaId, QString scope,
                                                    std::optional<int> canaryCount,
                                                    QStringList postIds) const = 0;
    // Sent without a body.
    [[nodiscard]] virtual QCoro::Task<void> cancel(QString sagaId) const = 0;
    [[nodiscard]] virtual QCoro::Task<void> regenerate(QString sagaId, QString guidance,
                                                       QStringList postIds) const = 0;
};

// The calls over the shared HTTP client on the API host, without its error toast. Saga and post
// ids are percent-encoded into the path. Stateless; one shared constant instance.
class HttpSagaReviewDataSource final : public SagaReviewDataSource {
public:
    [[nodiscard]] static const HttpSagaReviewDataSource& instance();

    [[nodiscard]] QCoro::Task<SagaReviewResponse> fetchReview(QString sagaId, int limit,
                                                              int offset) const override;
    [[nodiscard]] QCoro::Task<void>
    patchPost(QString sagaId, QString postId, std::optional<bool> skip,
              std::optional<SagaReviewVariables> variables) const override;
    [[nodiscard]] QCoro::Task<void> release(QString sagaId, QString scope,
                                            std::optional<int> canaryCount,
                                            QStringList postIds) const override;
    [[nodiscard]] QCoro::Task<void> cancel(QString sagaId) const override;
    [[nodiscard]] QCoro::Task<void> regenerate(QString sagaId, QString guidance,
                                               QStringList postIds) const override;

private:
    HttpSagaReviewDataSource() = default;
};

// Forwards to its data source; the sheet is always read as its first page.
class SagaReviewApi final {
public:
    static constexpr int kPageLimit = 100;

    explicit SagaReviewApi(
        const SagaReviewDataSource& source = HttpSagaReviewDataSource::instance())
        : m_source(&source)
    {
    }

    [[nodiscard]] QCoro::Task<SagaReviewResponse> fetchReview(QString sagaId) const
    {
        return m_source->fetchReview(std::move(sagaId), kPageLimit, 0);
    }
    [[nodiscard]] QCoro::Task<void>
    patchPost(QString sagaId, QString postId, std::optional<bool> skip = std::nullopt,
              std::optional<SagaReviewVariables> variables = std::nullopt) const
    {
        return m_source->patchPost(std::move(sagaId), std::move(postId), skip,
                                   std::move(variables));
    }
    [[nodiscard]] QCoro::Task<void> release(QString sagaId, QString scope,
                                            std::optional<int> canaryCount = std::nullopt,
                                            QStringList postIds = {}) const
    {
        return m_source->release(std::move(sagaId), std::move(scope), canaryCount,
                                 std::move(postIds));
    }
    [[nodiscard]] QCoro::Task<void> cancel(QString sagaId) const
    {
        return m_source->cancel(std::move(sagaId));
    }
    [[nodiscard]] QCoro::Task<void> regenerate(QString sagaId, QString guidance,
                                               QStringList postIds) const
    {
        return m_source->regenerate(std::move(sagaId), std::move(guidance), std::move(postIds));
    }

private:
    const SagaReviewDataSource* m_source;
};
