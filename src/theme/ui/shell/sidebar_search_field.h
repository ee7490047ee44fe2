#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class SidebarHeaderButton;

// The conversations column's search field: 32 high on the card colour with a sidebar-border
// outline (accent while focused) and rounded corners, a search icon in front, the text, and a
// small clear control at the end. Enter reports the text; the clear control empties the field
// and reports it.
class SidebarSearchField final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kHeight = 32;
    static constexpr double kRadius = 8;
    static constexpr double kIconSize = 14;

    explicit SidebarSearchField(const QString& hint, QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit* editor() const { return m_edit; }
    [[nodiscard]] QWidget* clearButton() const;
    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    void focusEditor();

    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    void submitted(const QString& text);
    void cleared();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics();
    void applyPalette();

    QLineEdit* m_edit;
    SidebarHeaderButton* m_clear;
};
