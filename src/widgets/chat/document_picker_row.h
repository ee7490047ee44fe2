#pragma once

#include "models/document.h"
#include "theme/ui/ink_tap_surface.h"

#include <QString>

#include <functional>

class QVariantAnimation;
class StyledTextLabel;

// One document of the picker's list: the kind's glyph (14, secondary text), the file name
// (14, medium, primary, one line) over the summary when there is one (12, light, tertiary, one
// line), and the document's age at the right (12, light, tertiary). A rounded box (radius 4)
// that fills with the subtle overlay at 6 % while the pointer is over it, fading in 80 ms. A
// click, Enter or Space chooses it.
class DocumentPickerRow final : public InkTapSurface {
    Q_OBJECT
public:
    static constexpr double kRadius = 4;
    static constexpr double kIconSize = 14;
    static constexpr int kHoverMs = 80;
    static constexpr double kHoverOpacity = 0.06;

    DocumentPickerRow(Document document, QString kind, std::function<void()> onChoose,
                      QWidget* parent = nullptr);
    ~DocumentPickerRow() override;

    [[nodiscard]] const Document& document() const { return m_document; }
    [[nodiscard]] const QString& kind() const { return m_kind; }
    [[nodiscard]] QString fileNameText() const;
    // Empty when the document has no summary.
    [[nodiscard]] QString summaryText() const;
    [[nodiscard]] QString ageText() const;

protected:
    void paintBackground(QPainter& painter, const QPainterPath& outline) override;

private:
    Document m_document;
    QString m_kind;
    StyledTextLabel* m_name = nullptr;
    StyledTextLabel* m_summary = nullptr;
    StyledTextLabel* m_age = nullptr;
    QVariantAnimation* m_hover = nullptr;
};
