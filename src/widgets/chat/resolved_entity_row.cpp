#include "widgets/chat/resolved_entity_row.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/ui/clamped_text_label.h"
#include "theme/ui/line_icon_view.h"
#include "theme/ui/styled_text_label.h"
#include "theme/ui/text_action_button.h"

#include <QHBoxLayout>

namespace {
constexpr double kArrowSize = 12;

QColor linkColor(const QWidget* context)
{
    return AppTheme::accentAdapted(context, AppTheme::tokens(context).brandSecondary);
}
} // namespace

QWidget* ResolvedEntityRow::buildLinkFace(const QString& label, QWidget* parent)
{
    auto* face = new QWidget(parent);
    auto* layout = new QHBoxLayout(face);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    auto* text = new StyledTextLabel(label, AppTheme::caption.withWeight(500), linkColor, face);
    text->setWordWrap(false);
    layout->addWidget(text);
    layout->addWidget(new LineIconView(AppIcons::arrowRight, kArrowSize, linkColor, face));
    return face;
}

ResolvedEntityRow::ResolvedEntityRow(const QString& name, std::optional<Link> link,
                                     std::optional<QString> tag, QWidget* parent)
    : QWidget(parent)
    , m_name(name)
    , m_tag(std::move(tag))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(8);
    auto* nameLabel =
        new StyledTextLabel(name, AppTheme::caption.withWeight(500), AppTheme::txtPrimary, this);
    nameLabel->setWordWrap(false);
    nameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(nameLabel, 1);
    if (link) {
        m_link = new TextActionButton(buildLinkFace(link->label), link->onTap, this);
        m_link->setObjectName(QStringLiteral("entity-link"));
        m_link->setPadding({4, 2, 4, 2});
        m_link->setAccessibleName(link->label + QStringLiteral(": ") + name);
        layout->addWidget(m_link);
    } else if (m_tag) {
        auto* tagLabel =
            new ClampedTextLabel(*m_tag, AppTheme::caption, AppTheme::txtTertiary, 1, this);
        tagLabel->setItalic(true);
        tagLabel->setObjectName(QStringLiteral("entity-tag"));
        layout->addWidget(tagLabel);
    }
    setAccessibleName(name);
}
