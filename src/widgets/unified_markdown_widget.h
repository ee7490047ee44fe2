#pragma once

#include <QMarginsF>
#include <QString>
#include <QWidget>

#include <memory>

class QTextDocument;

enum class MarkdownWidgetVariant { standard };

// The shared markdown renderer: the text as a non-scrolling block of its natural height for the
// width it gets, in bodyMedium and txtPrimary (read at paint time), inside `padding`. A text
// that is blank after trimming renders nothing and takes no space.
class UnifiedMarkdownWidget final : public QWidget {
    Q_OBJECT
public:
    explicit UnifiedMarkdownWidget(const QString& markdown, const QMarginsF& padding = {},
                                   MarkdownWidgetVariant variant = MarkdownWidgetVariant::standard,
                                   QWidget* parent = nullptr);
    ~UnifiedMarkdownWidget() override;

    [[nodiscard]] QString markdown() const { return m_markdown; }
    [[nodiscard]] bool isBlank() const { return m_markdown.trimmed().isEmpty(); }
    // The rendered plain text (for tests and accessibility).
    [[nodiscard]] QString plainText() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void prepare(int width) const;
    [[nodiscard]] QMargins scaledPadding() const;

    QString m_markdown;
    QMarginsF m_padding;
    MarkdownWidgetVariant m_variant;
    std::unique_ptr<QTextDocument> m_document;
};
