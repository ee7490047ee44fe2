#pragma once

#include <QMarginsF>
#include <QWidget>

class LoadingIndicator;

// The last row of a paged list while its next page loads: a centred LoadingIndicator (32, stroke
// 3) with `padding` (16 on every side at its use) around it.
class PaginationLoadingIndicator final : public QWidget {
    Q_OBJECT
public:
    explicit PaginationLoadingIndicator(const QMarginsF& padding = QMarginsF(16, 16, 16, 16),
                                        QWidget* parent = nullptr);

    [[nodiscard]] LoadingIndicator* indicator() const { return m_indicator; }

private:
    LoadingIndicator* m_indicator = nullptr;
};
