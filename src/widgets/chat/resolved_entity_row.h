#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class TextActionButton;

// One entity a resolved interrupt created or changed: the name in small medium-weight primary
// text (one line, ellipsis, taking the free width), then either a link (violet label and arrow,
// together the tap target), a status tag in small italic tertiary text, or nothing.
class ResolvedEntityRow final : public QWidget {
    Q_OBJECT
public:
    struct Link {
        QString label;
        std::function<void()> onTap;
    };

    ResolvedEntityRow(const QString& name, std::optional<Link> link, std::optional<QString> tag,
                      QWidget* parent = nullptr);

    [[nodiscard]] QString name() const { return m_name; }
    // Null without a link.
    [[nodiscard]] TextActionButton* linkButton() const { return m_link; }
    [[nodiscard]] std::optional<QString> tag() const { return m_tag; }

    // The violet label and arrow of a link, for a TextActionButton.
    [[nodiscard]] static QWidget* buildLinkFace(const QString& label, QWidget* parent = nullptr);

private:
    QString m_name;
    std::optional<QString> m_tag;
    TextActionButton* m_link = nullptr;
};
