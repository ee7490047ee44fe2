#pragma once

#include "utils/text_controller.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;

// The search field of list pages: a single-line field on the caller's TextController with a
// search icon before the text and, while there is text, a clear button ("Clear") after it.
// Filled with `fillColor` (chatBubbleUser unless set), radius 12, a 1-wide border in bdrLight
// and a 2-wide accent border while focused. It never debounces: the owner listens to its
// controller and decides when to search. Clear empties the controller, then calls onClear.
//
// The field follows every change of the controller (from the field or from code) while it
// lives; setController() moves the subscription to another controller.
class PageSearchField final : public QWidget {
    Q_OBJECT
public:
    using ColorSource = std::function<QColor(const QWidget*)>;

    static constexpr double kHeight = 46;
    static constexpr double kRadius = 12;
    static constexpr double kPadH = 14;
    static constexpr double kIconSize = 18;
    static constexpr double kIconGap = 10;
    static constexpr double kClearSize = 30;
    static constexpr double kClearIconSize = 16;

    // `controller` is not taken over; it must outlive the field or be replaced first.
    explicit PageSearchField(TextController* controller, const QString& hint = {},
                             QWidget* parent = nullptr);
    ~PageSearchField() override;

    void setController(TextController* controller);
    [[nodiscard]] TextController* controller() const { return m_controller; }
    void setHint(const QString& hint);
    [[nodiscard]] QString hint() const;
    // Called after the clear button emptied the controller; may be empty.
    void setOnClear(std::function<void()> onClear);
    // A theme colour read at paint time; empty: chatBubbleUser.
    void setFillColor(ColorSource fill);

    // The text widget, for focus and tests.
    [[nodiscard]] QLineEdit* editor() const { return m_edit; }
    // Shown only while the text is not empty.
    [[nodiscard]] QWidget* clearButton() const { return m_clear; }
    [[nodiscard]] bool isEditorFocused() const;
    // The border drawn now: width in logical pixels and colour.
    [[nodiscard]] double borderWidth() const;
    [[nodiscard]] QColor borderColor() const;

    // The narrowest width at which the hint reads whole (the clear button never shows with it).
    [[nodiscard]] int hintFitWidth() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clear();
    void syncFromController();
    void restyle();
    void relayout();

    QPointer<TextController> m_controller;
    QLineEdit* m_edit = nullptr;
    QWidget* m_clear = nullptr;
    ColorSource m_fill;
    std::function<void()> m_onClear;
};
