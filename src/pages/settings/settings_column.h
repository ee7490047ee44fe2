#pragma once

#include <QMarginsF>
#include <QWidget>

class AppScaffold;
class QBoxLayout;

// The body of the small settings pages: a column at most 600 logical pixels wide (centred in
// what the page gives it), with `padding` around its rows and `spacing` between them. Rows go
// into layout(), top to bottom; the column does not stretch them vertically.
class SettingsColumn final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMaxWidth = 600;

    explicit SettingsColumn(const QMarginsF& padding = {}, double spacing = 8,
                            QWidget* parent = nullptr);

    [[nodiscard]] QBoxLayout* rows() const { return m_rows; }
    void addRow(QWidget* row);
    void addGap(double height);

    // Fills `page` with the settings frame: `column` under `title`, with the back control, the
    // body scrolling when `scrollable`.
    static AppScaffold* frame(QWidget* page, const QString& title, QWidget* column,
                              bool scrollable = true);

private:
    QBoxLayout* m_rows = nullptr;
};
